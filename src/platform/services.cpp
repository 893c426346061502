// The runtime's shared services.
#include "platform/services.h"

namespace platform {
namespace {

std::unique_ptr<KeyValueStore>& StoreSlot() {
  static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryKeyValueStore>();
  return store;
}

AssetLoader& LoaderSlot() {
  static AssetLoader loader;
  return loader;
}

std::unique_ptr<AudioBackend>& AudioSlot() {
  static std::unique_ptr<AudioBackend> audio = std::make_unique<SilentAudioBackend>(LoaderSlot());
  return audio;
}

}  // namespace

KeyValueStore& Services::Store() { return *StoreSlot(); }

void Services::SetStore(std::unique_ptr<KeyValueStore> store) {
  StoreSlot() = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

AssetLoader& Services::Assets() { return LoaderSlot(); }

void Services::SetAssets(AssetLoader loader) {
  LoaderSlot() = std::move(loader);
  AudioSlot()->ForgetClips();
}

}  // namespace platform

namespace platform {

AudioBackend& Services::Audio() { return *AudioSlot(); }

void Services::SetAudio(std::unique_ptr<AudioBackend> audio) {
  AudioSlot() = audio ? std::move(audio) : std::make_unique<SilentAudioBackend>(LoaderSlot());
}

}  // namespace platform

namespace platform {

namespace {

std::string& FontSlot() {
  static std::string file;
  return file;
}

}  // namespace

const std::string& Services::FontFile() { return FontSlot(); }

void Services::SetFontFile(std::string file) { FontSlot() = std::move(file); }

}  // namespace platform
