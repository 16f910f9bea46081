#include "Shop/TShopManager.h"

#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TShopManager> shopManager;
}

TShopManager::TShopManager() { LogPartialOnce("TShopManager", "no shop tables and no stock yet"); }

void TShopManager::Save(vornSDK::Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, experience);
  WRITE_SAVE_VALUE(uint8_t, stream, level);
}

void TShopManager::Load(vornSDK::Common::IByteStream& stream) {
  experience = READ_SAVE_VALUE(uint32_t, stream);
  level = READ_SAVE_VALUE(uint8_t, stream);
}

void TShopManager::Reset() {
  experience = 0;
  level = 1;
}

void TShopManager::RebuildAllStock() {}

void ReleaseShopManager() { shopManager.reset(); }

TShopManager* GetShopManager() {
  if (!shopManager) shopManager = vornSDK::VTL::smart_ptr<TShopManager>(new TShopManager);
  return shopManager.operator->();
}
