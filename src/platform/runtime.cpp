// The runtime context: its services, its scenes, and which runtime is current.
#include "platform/runtime.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace platform {
namespace {

// Runtimes alive, oldest first, and the scopes entered, innermost last. Main thread only.
std::vector<Runtime*>& Alive() {
  static std::vector<Runtime*> alive;
  return alive;
}

std::vector<Runtime*>& Scopes() {
  static std::vector<Runtime*> scopes;
  return scopes;
}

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
  std::erase(Scopes(), this);
}

Runtime& Runtime::Current() {
  if (!Scopes().empty()) return *Scopes().back();
  if (!Alive().empty()) return *Alive().back();
  // Never destroyed: code running during static destruction may still log.
  static Runtime* fallback = new Runtime();
  return *fallback;
}

Runtime::Scope::Scope(Runtime& runtime) : runtime_(&runtime) { Scopes().push_back(runtime_); }

Runtime::Scope::~Scope() {
  std::vector<Runtime*>& scopes = Scopes();
  const auto last = std::find(scopes.rbegin(), scopes.rend(), runtime_);
  if (last != scopes.rend()) scopes.erase(std::next(last).base());
}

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
