// The skill screen's carousel: two categories, each written as three glyph
// lines, standing in five groups of three slots (A and E beyond the edges, B
// and D the neighbours, C the current category).
#pragma once

#include <cstddef>
#include <cstdint>

namespace skill_carousel {

constexpr float SlotY = 106.0f;
constexpr size_t GroupA = 0, GroupB = 1, GroupC = 2, GroupD = 3, GroupE = 4;

struct Slot {
  float x, alpha;
};
constexpr Slot Slots[5][3] = {{{170.0f, -0.5f}, {182.0f, -0.4f}, {194.0f, -0.3f}},
                              {{236.0f, 0.3f}, {248.0f, 0.4f}, {260.0f, 0.5f}},
                              {{302.0f, 1.0f}, {314.0f, 1.0f}, {326.0f, 1.0f}},
                              {{368.0f, 0.5f}, {380.0f, 0.4f}, {392.0f, 0.3f}},
                              {{434.0f, -0.3f}, {446.0f, -0.4f}, {458.0f, -0.5f}}};

// Category 0 スキル (kind 0x40), any other 魔法 (kind 0x80).
constexpr const char* Glyphs[2][3] = {{"ス", "キ", "ル"}, {"魔", "　", "法"}};
constexpr uint32_t KindOf(uint16_t category) { return category == 0 ? 0x40u : 0x80u; }

}  // namespace skill_carousel
