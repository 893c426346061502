// The runtime context of a game: the services one game's scenes and components share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset_loader.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"

namespace platform {

class Scene;

// Everything a running game shares that is not part of its scene tree: the key-value store, the
// asset loader, the sound output, the diagnostic log, the random numbers, and the services the
// layers above keep per game (their message center, their manager registry), which they store
// here as extensions. Whoever builds a game owns its runtime and builds its scenes on it; the
// runtime must outlive those scenes. Components reach it through their scene.
//
// A fresh runtime has an empty in-memory store, a loader without roots, a silent audio backend,
// an empty log that echoes to standard error and a random source seeded from the clock.
//
// Code that has no scene at hand (static lookups of the game, free functions) uses Current():
// the runtime of the scene whose frame or handler is running, else the newest runtime still
// alive, else a process default kept for code outside any game (command-line parsing, tests of
// pure functions). All three are per thread: a runtime is built, used and destroyed on one
// thread, and games on two threads never see each other's.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();

  // Makes a runtime the current one until the scope ends (scenes do it around their frames and
  // handlers, so static lookups made there reach their own runtime). Scopes end in the reverse
  // order they began; the runtime must outlive its scopes.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime* previous_;
  };

  KeyValueStore& Store() { return *store_; }
  // Installs a store (nullptr: a fresh in-memory one); the previous one is closed.
  void SetStore(std::unique_ptr<KeyValueStore> store);

  AssetLoader& Assets() { return assets_; }
  // Installs the asset roots; the audio forgets which clips it found.
  void SetAssets(AssetLoader loader);

  AudioBackend& Audio() { return *audio_; }
  // Installs the sound output (nullptr: a silent one over this runtime's assets).
  void SetAudio(std::unique_ptr<AudioBackend> audio);

  // The font file every text is drawn with; "" (texts are not drawn) until the application sets
  // the one of its platform.
  const std::string& FontFile() const { return fontFile_; }
  void SetFontFile(std::string file) { fontFile_ = std::move(file); }

  LogSink& Log() { return log_; }
  const LogSink& Log() const { return log_; }
  RandomGenerator& Random() { return random_; }

  // The scene this runtime's static lookups search: the newest of its scenes still alive.
  Scene* ActiveScene() const { return scenes_.empty() ? nullptr : scenes_.back(); }

  // The runtime's one T, created (default constructed) on first use; destroyed with the runtime,
  // the last created first.
  template <typename T>
  T& Extension() {
    const std::size_t slot = SlotOf<T>();
    if (slot >= extensions_.size()) extensions_.resize(slot + 1);
    if (!extensions_[slot]) {
      extensions_[slot] = std::make_shared<T>();
      creationOrder_.push_back(slot);
    }
    return *static_cast<T*>(extensions_[slot].get());
  }

 private:
  friend class Scene;
  void Attach(Scene& scene);
  void Detach(Scene& scene);
  void MakeActive(Scene& scene);

  static std::size_t NextSlot();
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  LogSink log_;
  RandomGenerator random_;
  AssetLoader assets_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<AudioBackend> audio_;
  std::string fontFile_;
  std::vector<Scene*> scenes_;  // attached scenes, oldest first
  std::vector<std::shared_ptr<void>> extensions_;
  std::vector<std::size_t> creationOrder_;
};

}  // namespace platform
