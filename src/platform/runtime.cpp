// The runtime context: its services, its scenes, and which runtime is current.
#include "platform/runtime.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {

const std::thread::id mainThread = std::this_thread::get_id();

// The list of one thread's runtimes. The main thread's is never freed: its thread-local objects
// are destroyed before its static ones, and a game held in a static (a fuzz target's) still
// leaves the list as it is destroyed. Another thread's goes when the thread ends.
struct AliveList {
  std::vector<Runtime*>* runtimes = new std::vector<Runtime*>();
  ~AliveList() {
    if (std::this_thread::get_id() != mainThread) delete runtimes;
  }
};

// Runtimes alive on this thread, oldest first. Each thread has its own games (a background search
// builds its own runtime), so none of them becomes another thread's current runtime.
std::vector<Runtime*>& Alive() {
  thread_local AliveList alive;
  return *alive.runtimes;
}

// The runtime of the innermost scope entered on this thread; each scope keeps the one before it.
// A plain pointer because scenes enter a scope around every handler they run.
constinit thread_local Runtime* scoped = nullptr;

struct FallbackRuntime {
  Runtime* runtime = nullptr;
  ~FallbackRuntime() {
    if (std::this_thread::get_id() != mainThread) delete runtime;
  }
};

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
  // One a thread, so that two threads never share its log or random source. The main thread's is
  // never destroyed (code running during static destruction may still log); another thread's goes
  // when the thread ends.
  thread_local FallbackRuntime fallback;
  if (fallback.runtime == nullptr) fallback.runtime = new Runtime();
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): deleted only as its thread ends, after its last use
  return *fallback.runtime;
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
