// The shop data: for now the shared shop experience and level with their save
// block; the shops and their stock come with the shop tables.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"

class TShopManager {
 public:
  TShopManager();
  virtual ~TShopManager() = default;

  // The shop block: u32 shop experience, u8 shop level.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: experience 0, level 1, every shop's stock emptied.
  void Reset();
  // Reads past another chapter's shop block (u32, u8).
  void SkipChapterBlock(vornSDK::Common::IByteStream& stream) const;
  // Every shop's stock for the shared level.
  void RebuildAllStock();

  uint32_t GetExperience() const { return experience; }
  uint8_t GetLevel() const { return level; }
  void SetExperience(uint32_t value) { experience = value; }
  void SetLevel(uint8_t value) { level = value; }

 private:
  uint32_t experience = 0;
  uint8_t level = 1;
};

// The singleton, made on first use.
TShopManager* GetShopManager();
// The release at the end of the process.
void ReleaseShopManager();
