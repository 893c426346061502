// The runtime's shared services: the key-value store and the asset loader the game uses.
#pragma once

#include <memory>
#include <string>

#include "platform/asset_loader.h"
#include "platform/audio_backend.h"
#include "platform/key_value_store.h"

namespace platform {

// The services that game code reaches without a scene reference. The application installs the
// real ones at start (an SQLite store, the asset roots); until then the store is an empty
// in-memory one, the loader has no roots and the audio is silent, which unit tests replace as they need.
class Services {
 public:
  static KeyValueStore& Store();
  // Installs a store; the previous one is closed.
  static void SetStore(std::unique_ptr<KeyValueStore> store);

  static AssetLoader& Assets();
  static void SetAssets(AssetLoader loader);

  // The sound output: a silent backend that records every request unless the window build
  // installs the mixer.
  static AudioBackend& Audio();
  static void SetAudio(std::unique_ptr<AudioBackend> audio);

  // The font file every text is drawn with; "" (texts are not drawn) until the application
  // sets the one of its platform.
  static const std::string& FontFile();
  static void SetFontFile(std::string file);
};

}  // namespace platform
