// Fuzz target: the scene and template reader, building the tree from the game's component types.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/game_components.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DiagnosticLog::SetEcho(false);
  stairwise::RegisterGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::SceneLoader loader([](std::string_view) { return std::optional<std::string>(); });
  const auto parsed = loader.Parse(text, "fuzz");
  if (!parsed) return 0;
  platform::Scene scene("Fuzz");
  // Under an inactive object, as the content check builds story scenes: components are made and
  // their fields read, none of them starts.
  platform::SceneObject& holder = scene.Root().CreateChild("");
  holder.SetActive(false);
  loader.Instantiate(*parsed, holder);
  platform::DiagnosticLog::Clear();
  return 0;
}
