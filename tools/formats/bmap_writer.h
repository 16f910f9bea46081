// Map files (.bmap), field by field: two header words, the kind, two texts,
// the background colour (red, green, blue bytes), the minimap flag and
// texture name, the near plane and seven view values, the fog flag with fog
// start, end and colour, the extra flag with nine values and a text, values A
// and B, the event entries (entry value, ".pev" name, record id, position,
// rotation, scale), the placements (id, position, orientation), then for kind
// 0 the mesh name or for kind 1 the chip-set name, columns, rows and u16
// cells row by row, and the body, camera and hit collision blocks (flag, and
// eight u32 values when present). Numbers are little-endian; texts carry a u32
// length that counts their NUL. Nothing is checked: tests write damaged maps
// with it on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

using BmapVector = std::array<float, 3>;
using BmapColour = std::array<uint8_t, 3>;  // red, green, blue

struct BmapEventEntry {
  uint32_t entryValue = 0;
  std::string pevFile;
  uint32_t recordId = 0;
  BmapVector position{0, 0, 0};
  BmapVector rotation{0, 0, 0};
  BmapVector scale{1, 1, 1};
};

struct BmapPlacement {
  uint32_t id = 0;
  BmapVector position{0, 0, 0};
  BmapVector orientation{0, 0, 1};
};

struct BmapFog {
  float start = 0;
  float end = 0;
  BmapColour colour{0, 0, 0};
};

struct BmapExtra {
  std::array<uint32_t, 9> values{};
  std::string text;
};

struct BmapCollisionBlock {
  bool present = false;
  std::array<uint32_t, 8> values{};
};

// A present block whose values 5 and 6 are the given cell sizes.
BmapCollisionBlock MakeBmapBodyBlock(float cellWidth, float cellDepth);
// A present block of zeros (the camera and hit blocks carry no used values).
BmapCollisionBlock MakeBmapPresentBlock();

struct BmapMap {
  uint32_t headerWord1 = 0;
  uint32_t headerWord2 = 0;
  uint32_t kind = 0;  // 0 single mesh, 1 chips; others write no kind fields
  std::string text1;
  std::string text2;
  BmapColour background{0, 0, 0};
  std::optional<std::string> minimapTexture;  // the flag is set when given
  float nearPlane = 0.1f;
  std::array<uint32_t, 7> viewValues{};
  std::optional<BmapFog> fog;
  std::optional<BmapExtra> extra;
  uint32_t valueA = 0;
  uint32_t valueB = 0;
  std::vector<BmapEventEntry> events;
  std::vector<BmapPlacement> placements;
  std::string meshName;     // kind 0
  std::string chipSetName;  // kind 1
  uint32_t columns = 0;
  uint32_t rows = 0;
  std::vector<uint16_t> cells;  // written as given (columns x rows expected)
  BmapCollisionBlock body;
  BmapCollisionBlock camera;
  BmapCollisionBlock hit;
  // Stored counts, when they should differ from the lists' sizes.
  std::optional<uint32_t> eventCount;
  std::optional<uint32_t> placementCount;
};

Bytes WriteBmap(const BmapMap& map);

// A chip map (kind 1) of the chip set with its cells, row by row.
BmapMap MakeChipBmap(const std::string& chipSetName, uint32_t columns, uint32_t rows, std::vector<uint16_t> cells);

// A chip-map cell: chip kind in the low byte, variant in the high byte.
inline uint16_t BmapCell(uint8_t chipKind, uint8_t variant) {
  return static_cast<uint16_t>(chipKind | (variant << 8));
}

// The chip kinds' file-name parts: 0 "empty", 1-4 "a0"-"a3", 5-8 "b0"-"b3",
// 9-12 "c0"-"c3", 13-16 "d0", 17-20 "f0"-"f3", 21-24 "g0", 25-28 "up0"-"up3",
// 29-32 "dn0"-"dn3", 33-36 "rd0"-"rd3".
inline constexpr uint8_t BmapChipKindCount = 37;
const char* BmapChipKindName(uint8_t kind);
// The first kind of that part; false for a part the table lacks.
bool FindBmapChipKind(const std::string& part, uint8_t& kind);

}  // namespace vorn_tools
