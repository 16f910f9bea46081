// The three-letter tags by which the item panels name the hero classes, with
// the class bit of each, index 0 to 19 (class i has the bit 1 << i). The
// request board keeps a list of its own, in which class 1 reads "FTR".
#pragma once

#include <cstdint>

inline constexpr int ClassTagCount = 20;
inline constexpr const char* ClassTags[ClassTagCount] = {"SOL", "WAR", "SCR", "BSK", "HLD", "GNL", "PDN",
                                                         "THF", "WZD", "DRD", "SNT", "SMR", "SMN", "LOD",
                                                         "SUM", "SGE", "GBR", "EPR", "DGN", "NCR"};
inline constexpr uint32_t ClassBits[ClassTagCount] = {
    0x1,   0x2,   0x4,    0x8,    0x10,   0x20,   0x40,    0x80,    0x100,   0x200,
    0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000};
