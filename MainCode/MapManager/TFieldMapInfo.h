// The minimap description of one map file: its kind, the town picture's name
// or the dungeon's chip prefix and cell grid. Read past the rest of the map
// file, which the map loader reads; made while the map window builds its maps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TFieldMapInfo {
 public:
  static constexpr uint32_t KindTown = 0;
  static constexpr uint32_t KindDungeon = 1;

  // Opens the map file through the game's resource file systems; a missing
  // file raises, naming it; a dungeon file without a grid raises "null"; a
  // count or a field past the end raises CException naming the file and it.
  explicit TFieldMapInfo(const std::string& mapFileName);

  std::string mapFileName;
  uint32_t kind = 0;
  uint8_t hasPicture = 0;
  std::string pictureName;
  std::string chipPrefix;
  uint32_t width = 0;
  uint32_t height = 0;
  // Row-major: cell (c, r) at r x width + c; the low byte names the chip, the
  // high byte its variant. Empty for a town map.
  std::vector<uint16_t> cells;
};
