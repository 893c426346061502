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

}  // namespace

KeyValueStore& Services::Store() { return *StoreSlot(); }

void Services::SetStore(std::unique_ptr<KeyValueStore> store) {
  StoreSlot() = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

AssetLoader& Services::Assets() { return LoaderSlot(); }

void Services::SetAssets(AssetLoader loader) { LoaderSlot() = std::move(loader); }

}  // namespace platform
