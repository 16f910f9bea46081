#include "Shop/TShopManager.h"

#include "Common/TCheckedReader.h"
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
  TCheckedReader in(stream, "save file shop block");
  experience = in.U32("shop experience");
  level = in.U8("shop level");
}

void TShopManager::Reset() {
  experience = 0;
  level = 1;
}

void TShopManager::SkipChapterBlock(vornSDK::Common::IByteStream& stream) const {
  TCheckedReader in(stream, "imported save file shop block");
  in.U32("shop experience");
  in.U8("shop level");
}

void TShopManager::RebuildAllStock() {}

void ReleaseShopManager() { shopManager.reset(); }

TShopManager* GetShopManager() {
  if (!shopManager) shopManager = vornSDK::VTL::smart_ptr<TShopManager>(new TShopManager);
  return shopManager.operator->();
}
