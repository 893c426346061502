// The current runtime's store, asset loader and sound output, for code with no scene at hand.
#pragma once

#include <memory>
#include <string>

#include "platform/asset_loader.h"
#include "platform/audio_backend.h"
#include "platform/key_value_store.h"

namespace platform {

// Shorthands for Runtime::Current()'s services (see platform/runtime.h). Components reach the
// same through their scene: GetScene().Runtime().Store().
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
