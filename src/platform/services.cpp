// The current runtime's services.
#include "platform/services.h"

#include "platform/runtime.h"

namespace platform {

// Forwards each call to whichever runtime Runtime::Current() returns at that moment and keeps no
// state of its own, so two calls reach the same store, loader or sound output only while the
// current runtime stays the same.
KeyValueStore& Services::Store() { return Runtime::Current().Store(); }
void Services::SetStore(std::unique_ptr<KeyValueStore> store) { Runtime::Current().SetStore(std::move(store)); }
AssetLoader& Services::Assets() { return Runtime::Current().Assets(); }
void Services::SetAssets(AssetLoader loader) { Runtime::Current().SetAssets(std::move(loader)); }
AudioBackend& Services::Audio() { return Runtime::Current().Audio(); }
void Services::SetAudio(std::unique_ptr<AudioBackend> audio) { Runtime::Current().SetAudio(std::move(audio)); }
const std::string& Services::FontFile() { return Runtime::Current().FontFile(); }
void Services::SetFontFile(std::string file) { Runtime::Current().SetFontFile(std::move(file)); }

}  // namespace platform
