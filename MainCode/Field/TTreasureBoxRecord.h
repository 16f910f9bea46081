// A "TreasureBox.tbl" row: a fixed treasure box of a map (its id is the id of
// its placement record in the map's "TreasureBox.pev"), the item it holds and
// its look, with the run-time flag that the box has been put on its map once.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"

class TTreasureBoxRecord {
 public:
  TTreasureBoxRecord() = default;
  virtual ~TTreasureBoxRecord() = default;
  TTreasureBoxRecord(const TTreasureBoxRecord&) = default;
  TTreasureBoxRecord& operator=(const TTreasureBoxRecord&) = default;

  // Box id, item id, look; the placed flag starts at 0.
  bool Read(vornSDK::Common::IByteStream& stream);
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return Read(stream); }
  // The save file's u32 box id and u8 placed flag; Load reads the flag alone.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);

  std::uint32_t boxId = 0;
  std::uint32_t itemId = 0;
  std::uint8_t look = 0;  // not 0: drawn as "treasure00_b", else "treasure00_c"
  std::uint8_t placed = 0;
};
