// The runtime context: its services, its scenes, and which runtime is current.
#include "platform/runtime.h"

#include <atomic>

namespace platform {
namespace {

// Runtimes alive, oldest first. Main thread only.
std::vector<Runtime*>& Alive() {
  static std::vector<Runtime*> alive;
  return alive;
}

// The runtime of the innermost scope entered; each scope keeps the one before it. A plain pointer
// because scenes enter a scope around every handler they run.
constinit Runtime* scoped = nullptr;

}  // namespace

Runtime::Runtime()
    : store_(std::make_unique<MemoryKeyValueStore>()), audio_(std::make_unique<SilentAudioBackend>(assets_)) {
  Alive().push_back(this);
}

Runtime::~Runtime() {
  // Extensions may hold listeners into each other: the newest goes first.
  for (auto slot = creationOrder_.rbegin(); slot != creationOrder_.rend(); ++slot) extensions_[*slot].reset();
  audio_.reset();
  store_.reset();
  std::erase(Alive(), this);
  if (scoped == this) scoped = nullptr;
}

Runtime& Runtime::Current() {
  if (scoped != nullptr) return *scoped;
  if (!Alive().empty()) return *Alive().back();
  // Never destroyed: code running during static destruction may still log.
  static Runtime* fallback = new Runtime();
  return *fallback;
}

Runtime::Scope::Scope(Runtime& runtime) : previous_(scoped) { scoped = &runtime; }

Runtime::Scope::~Scope() { scoped = previous_; }

void Runtime::SetStore(std::unique_ptr<KeyValueStore> store) {
  store_.reset();
  store_ = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

void Runtime::SetAssets(AssetLoader loader) {
  assets_ = std::move(loader);
  audio_->ForgetClips();
}

void Runtime::SetAudio(std::unique_ptr<AudioBackend> audio) {
  audio_ = audio ? std::move(audio) : std::make_unique<SilentAudioBackend>(assets_);
}

void Runtime::Attach(Scene& scene) { scenes_.push_back(&scene); }
void Runtime::Detach(Scene& scene) { std::erase(scenes_, &scene); }

void Runtime::MakeActive(Scene& scene) {
  Detach(scene);
  Attach(scene);
}

std::size_t Runtime::NextSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace platform
