// Event record files (.pev): a plain header (two u32 words and the record
// count), a plain index of (record id, record offset from the file's start)
// pairs, then the records. Every record field is scrambled on its own as the
// data tables' values are (byte i of a field of n bytes stored as the
// complement of the byte rotated left by i mod 8; a text is a scrambled u32
// length that counts its NUL, then its bytes scrambled from index 4). The
// shadow size is one 12-byte field. Nothing is checked: tests write damaged
// files with it on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

using PevVector = std::array<float, 3>;

// The 40 fields of a record in file order.
struct PevRecord {
  uint32_t leadingWord = 0;
  std::string name;
  std::string meshName;
  std::string textureName;
  std::string animationName;
  uint8_t collisionOff = 0;
  std::string bodyCollisionMesh;
  std::string cameraCollisionMesh;
  std::string hitCollisionMesh;
  float bodyRadius = 0;
  uint8_t spareByte1 = 0;
  uint8_t spareByte2 = 0;
  uint32_t renderKind = 0;
  uint8_t subsetTagFlag = 0;
  uint16_t subsetTag = 0;
  uint32_t drawPassSelector = 0;
  uint32_t fadeKind = 0;
  float modelScale = 0;
  PevVector shadowSize{0, 0, 0};
  std::string shadowTextureName;
  uint32_t characterFlag = 0;
  std::array<uint8_t, 4> spareGroupBytes{};   // fields 22, 24, 26, 28
  std::array<uint32_t, 3> spareGroupWords{};  // fields 23, 25, 27
  uint32_t triggerKind = 0;
  float triggerRadius = 0;
  PevVector boxSize{0, 0, 0};
  PevVector facing{0, 0, 0};
  std::array<uint32_t, 2> spareWords{};
  std::string settingsText;
  std::string eventText;
};

// One record's bytes.
Bytes WritePevRecord(const PevRecord& record);

struct PevEntry {
  uint32_t id = 0;
  PevRecord record;
  // An index offset to store instead of the record's real place.
  std::optional<uint32_t> offsetOverride;
};

struct PevFile {
  uint32_t headerWord1 = 0;
  uint32_t headerWord2 = 0;
  std::vector<PevEntry> entries;  // index order = record order
  std::optional<uint32_t> countOverride;
};

Bytes WritePev(const PevFile& file);

}  // namespace vorn_tools
