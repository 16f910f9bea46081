#include "Sound/TSoundTables.h"

#include "Common/vornTableReader.h"

using vornSDK::Common::IByteStream;
using vornSDK::Common::ReadScrambledString;
using vornSDK::Common::ReadScrambledU16;
using vornSDK::Common::ReadScrambledU32;
using vornSDK::Common::ReadScrambledU8;

namespace {

// LOCAL STAND-IN for the game's table reader: the common header.
bool ReadHeader(IByteStream& s, uint32_t& rowCount) {
  uint8_t scrambled;
  if (!s.Read(&scrambled, 1)) return false;
  auto u32 = [&](uint32_t& v) {
    if (scrambled) return ReadScrambledU32(s, v);
    uint8_t b[4];
    if (!s.Read(b, 4)) return false;
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
  };
  uint32_t columns;
  if (!u32(rowCount) || !u32(columns)) return false;
  for (uint32_t i = 0; i < columns; ++i) {
    std::string name;
    if (!(scrambled ? ReadScrambledString(s, name) : s.ReadString32(name, 255))) return false;
  }
  for (uint32_t i = 0; i < columns; ++i) {
    uint32_t type;
    if (!u32(type)) return false;
  }
  return true;
}

template <class Record, class ReadRow>
bool ReadRows(IByteStream& s, std::vector<Record>& rows, ReadRow readRow) {
  uint32_t count;
  if (!ReadHeader(s, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    Record r;
    try {
      if (!readRow(s, r)) return false;
    } catch (...) {
      return false;
    }
    rows.push_back(r);
  }
  return true;
}

}  // namespace

bool ReadAniSeRows(IByteStream& s, std::vector<TAniSeRecord>& rows) {
  return ReadRows(s, rows, [](IByteStream& in, TAniSeRecord& r) {
    return ReadScrambledString(in, r.animation) && ReadScrambledU16(in, r.motion) && ReadScrambledU8(in, r.keyValue) &&
           ReadScrambledU32(in, r.seId) && ReadScrambledU8(in, r.flag);
  });
}

bool ReadMtaSeRows(IByteStream& s, std::vector<TMtaSeRecord>& rows) {
  return ReadRows(s, rows, [](IByteStream& in, TMtaSeRecord& r) {
    return ReadScrambledU32(in, r.effectKey) && ReadScrambledU8(in, r.seKey) && ReadScrambledU32(in, r.seId) &&
           ReadScrambledU32(in, r.volume) && ReadScrambledU8(in, r.lastValue);
  });
}

void FileAniSeRows(const std::vector<TAniSeRecord>& rows, TAniSeTable& table) {
  for (const TAniSeRecord& row : rows) table[row.animation].emplace(row.GetKeyWord(), row);
}

void FileMtaSeRows(const std::vector<TMtaSeRecord>& rows, TMtaSeTable& table) {
  for (const TMtaSeRecord& row : rows) table[row.effectKey].emplace(row.seKey, row);
}

bool AnimationSeVolume(const TAniSeRecord& record, bool isHero, float distance, int32_t& volume) {
  volume = 0;
  if (record.flag != 1 || isHero || distance < 3.0f) return true;
  if (distance >= 8.0f) return false;
  volume = static_cast<int32_t>(-400.0f * (distance - 3.0f));
  return true;
}
