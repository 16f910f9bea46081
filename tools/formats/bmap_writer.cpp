/*
 * Writes a map structure into one byte image, strictly front to back, and offers helpers that fill
 * in collision blocks and chip maps and translate chip kinds to name parts. Optional parts are led
 * by a flag byte, lists by a count, and the kind decides which fields come before the three
 * collision blocks. No offsets are stored, so each field's place depends on the lengths of those
 * before it.
 */
#include "formats/bmap_writer.h"

#include <cstring>
#include <utility>

#include "formats/prefixed_string.h"

namespace vorn_tools {
namespace {

void PutVector(Bytes& out, const BmapVector& v) {
  for (float f : v) PutF32(out, f);
}

void PutColour(Bytes& out, const BmapColour& c) {
  for (uint8_t b : c) PutU8(out, b);
}

// An absent block is a single 0 byte and its values are dropped, even if set; a present one takes
// 1 + 8 * 4 = 33 bytes.
void PutBlock(Bytes& out, const BmapCollisionBlock& block) {
  PutU8(out, block.present ? 1 : 0);
  if (!block.present) return;
  for (uint32_t v : block.values) PutU32(out, v);
}

// Copies the bits instead of converting the number, so 1.0f becomes 0x3F800000, not 1.
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Indexed by kind, so it needs all 37 entries: a shorter list would leave null pointers at the
// end, which FindBmapChipKind would compare with.
const char* const ChipKindNames[BmapChipKindCount] = {
    "empty", "a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "c0", "c1", "c2", "c3", "d0", "d0", "d0", "d0", "f0", "f1",
    "f2", "f3", "g0", "g0", "g0", "g0", "up0", "up1", "up2", "up3", "dn0", "dn1", "dn2", "dn3", "rd0", "rd1", "rd2",
    "rd3"};

}  // namespace

const char* BmapChipKindName(uint8_t kind) { return kind < BmapChipKindCount ? ChipKindNames[kind] : nullptr; }

// Takes the first exact match, so "d0" gives 13 and kinds 14 to 16 can't be found by name. On
// false, kind keeps its old value.
bool FindBmapChipKind(const std::string& part, uint8_t& kind) {
  for (uint8_t k = 0; k < BmapChipKindCount; ++k) {
    if (part == ChipKindNames[k]) {
      kind = k;
      return true;
    }
  }
  return false;
}

BmapCollisionBlock MakeBmapBodyBlock(float cellWidth, float cellDepth) {
  BmapCollisionBlock block;
  block.present = true;
  block.values[4] = FloatBits(cellWidth);
  block.values[5] = FloatBits(cellDepth);
  return block;
}

BmapCollisionBlock MakeBmapPresentBlock() {
  BmapCollisionBlock block;
  block.present = true;
  return block;
}

BmapMap MakeChipBmap(const std::string& chipSetName, uint32_t columns, uint32_t rows, std::vector<uint16_t> cells) {
  BmapMap map;
  map.kind = 1;
  map.chipSetName = chipSetName;
  map.columns = columns;
  map.rows = rows;
  // The number of cells is not compared with columns * rows.
  map.cells = std::move(cells);
  return map;
}

Bytes WriteBmap(const BmapMap& map) {
  Bytes out;
  PutU32(out, map.headerWord1);
  PutU32(out, map.headerWord2);
  PutU32(out, map.kind);
  PutString32(out, map.text1);
  PutString32(out, map.text2);
  PutColour(out, map.background);
  PutU8(out, map.minimapTexture ? 1 : 0);
  if (map.minimapTexture) PutString32(out, *map.minimapTexture);
  PutF32(out, map.nearPlane);
  for (uint32_t v : map.viewValues) PutU32(out, v);
  PutU8(out, map.fog ? 1 : 0);
  if (map.fog) {
    PutF32(out, map.fog->start);
    PutF32(out, map.fog->end);
    PutColour(out, map.fog->colour);
  }
  PutU8(out, map.extra ? 1 : 0);
  if (map.extra) {
    for (uint32_t v : map.extra->values) PutU32(out, v);
    PutString32(out, map.extra->text);
  }
  PutU32(out, map.valueA);
  PutU32(out, map.valueB);
  // A given count replaces only the stored number: with two events and eventCount 5, the file says
  // 5 and two entries follow.
  PutU32(out, map.eventCount.value_or(static_cast<uint32_t>(map.events.size())));
  for (const BmapEventEntry& e : map.events) {
    PutU32(out, e.entryValue);
    PutString32(out, e.pevFile);
    PutU32(out, e.recordId);
    PutVector(out, e.position);
    PutVector(out, e.rotation);
    PutVector(out, e.scale);
  }
  PutU32(out, map.placementCount.value_or(static_cast<uint32_t>(map.placements.size())));
  for (const BmapPlacement& p : map.placements) {
    PutU32(out, p.id);
    PutVector(out, p.position);
    PutVector(out, p.orientation);
  }
  // Any other kind goes straight on to the collision blocks.
  if (map.kind == 0) {
    PutString32(out, map.meshName);
  } else if (map.kind == 1) {
    PutString32(out, map.chipSetName);
    PutU32(out, map.columns);
    PutU32(out, map.rows);
    for (uint16_t cell : map.cells) PutU16(out, cell);
  }
  PutBlock(out, map.body);
  PutBlock(out, map.camera);
  PutBlock(out, map.hit);
  return out;
}

}  // namespace vorn_tools
