// Test that a steady frame (nothing changed) allocates nothing on the C++ heap once drawn.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/camera.h"
#include "platform/png.h"
#include "platform/render/offscreen_screen.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/support/temp_asset_root.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {

// Replaces the test program's global operator new and delete with versions on malloc and free that
// count allocations while a flag is set, then expects a count of zero over repeated drawings of an
// unchanged scene. The operators take no context, so flag and count are globals, and atomics
// because any thread may allocate. The first frames are drawn with the flag clear, and only then
// is the count zeroed and the flag set. Memory taken straight from malloc is not counted.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// Every allocation of this test program goes through here (every form of operator new, so
// that each pairs with a delete below, also under the sanitizers); only those made while
// `counting` is set are counted.
namespace {

// Gives null on failure, which the nothrow forms pass on and AllocateOrThrow turns into an
// exception. An alignment of 0 stands for the forms that name none.
void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // operator new must give a non-null pointer even for size 0, where malloc may return null and
  // look like a failure.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc is given a multiple of the alignment: 100 bytes aligned to 64 become (100 + 63)
  // / 64 * 64 = 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* memory = Allocate(size, alignment)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
// free takes blocks from both malloc and aligned_alloc, so no form of delete needs the size or
// alignment it is handed.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

TEST(SteadyFrameTest, DrawingAnUnchangedSceneAgainAllocatesNothing) {
  platform_test::TempAssetRoot assets;
  platform::RgbImage red{8, 8, std::vector<std::uint8_t>(8 * 8 * 3, 200)};
  assets.Put("Sprites/red.png", platform::EncodePng(red));
  const platform::AssetLoader loader({assets.Path()});
  platform::Scene scene;
  auto* camera = scene.Root().CreateChild("Camera").AddComponent<platform::Camera>();
  camera->isMain = true;
  camera->pixelSize = {120, 120};
  for (int i = 0; i < 20; ++i) {
    platform::SceneObject& monster = scene.Root().CreateChild("Monster");
    // Five columns from x -2 to 2 and four rows from y -2 to 1: i = 7 is column 2, row 1, so it
    // stands at (0, -1).
    monster.LocalTransform().position = {
        static_cast<float>(i % 5) - 2.0f,
        static_cast<float>(i / 5) - 2.0f /* NOLINT(bugprone-integer-division): the row */, 0.0f};
    monster.AddComponent<platform::SpriteRenderer>()->SetSprite("Sprites/red");
    platform::SceneObject& damage = monster.CreateChild("Danmage");
    auto* text = damage.AddComponent<platform::Text>();
    // The numbers run from 100 to 119, so no two monsters show the same text.
    text->text = std::to_string(100 + i);
    text->fontSize = 40;
    damage.AddComponent<platform::TextOutline>();
  }
  platform::SceneObject& canvas = scene.Root().CreateChild("Canvas");
  canvas.AddComponent<platform::Canvas>()->pixelSize = {120, 120};
  platform::SceneObject& button = canvas.CreateChild("Ok_Btn");
  button.Rect().size = {60, 30};
  button.AddComponent<platform::Image>()->color = {0.2f, 0.3f, 0.5f, 1.0f};
  button.AddComponent<platform::RoundedRect>();
  auto* pressed = button.AddComponent<platform::Button>();
  platform::SceneObject& label = button.CreateChild("Label");
  label.Rect().size = {60, 30};
  label.AddComponent<platform::Text>()->text = "<color=#FF0000>确定</color> OK";
  platform::SceneObject& icon = button.CreateChild("Icon");
  icon.Rect().size = {20, 20};
  icon.AddComponent<platform::Image>()->SetSprite("Sprites/red");

  platform::OffscreenScreen screen({120, 120}, loader, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  screen.Renderer().SetPressedButton(pressed);
  // Drawn before counting starts, so that what the first drawing has to allocate is not held
  // against the steady state.
  for (int frame = 0; frame < 3; ++frame) screen.DrawFrame(scene.Root());
  // More than 20 means at least 21, the number of texts in the scene: 20 damage numbers and the
  // button's label. Without this check, a renderer that drew no text could pass with zero
  // allocations.
  ASSERT_GT(screen.Renderer().Texts().RenderCount(), 20u);
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 10; ++frame) screen.DrawFrame(scene.Root());
  // Cleared before the check, as the test framework may itself allocate when it reports.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
