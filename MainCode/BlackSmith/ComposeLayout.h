// Where the compose screens put the material list: its boxes and header
// ("skillselect") and its rows ("refineskillselect") beside the socket panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Item/TItem.h"

namespace compose_layout {

// Named once: a list name too long for a string's own buffer would be
// copied to the heap on every call that takes it.
inline const std::string Boxes{"skillselect"};
inline const std::string Materials{"refineskillselect"};
inline constexpr float MaterialX = 392.0f;
inline constexpr float MaterialTop = 162.0f;

// The list's arrows: the place arrows beside the header's middle name, the
// scroll arrows above and below the rows; and where the pointer parks while
// the list is empty.
inline constexpr float PlaceLeftX = 446.0f, PlaceRightX = 498.0f;
inline constexpr float ScrollX = 472.0f, ScrollUpY = 146.0f, ScrollDownY = 290.0f;
inline constexpr float EmptyPointX = 462.0f, EmptyPointY = 106.0f;

inline constexpr float HeaderX[9] = {396, 408, 420, 462, 474, 486, 528, 540, 552};
inline constexpr float HeaderAlpha[9] = {0.3f, 0.4f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.4f, 0.3f};
inline constexpr float HeaderY = 106.0f;
using Glyphs = const char* const[9];
inline constexpr Glyphs SkillGlyphs = {"　", "　", "　", "ス", "キ", "ル", "　", "　", "　"};
inline constexpr Glyphs MagicGlyphs = {"　", "　", "　", "魔", "　", "法", "　", "　", "　"};
inline constexpr Glyphs BagGlyphs = {"倉", "　", "庫", "道", "具", "袋", "倉", "　", "庫"};
inline constexpr Glyphs StorageGlyphs = {"道", "具", "袋", "倉", "　", "庫", "道", "具", "袋"};
// The bag's name in the header strip while it turns.
inline constexpr const char* BagName[3] = {"道", "具", "袋"};

// Skill and magic sockets list the learned ones.
inline bool IsUpperKind(uint32_t kind) { return kind == TItem::KindSkill || kind == TItem::KindMagic; }

inline float MaterialY(size_t row) { return MaterialTop + 16.0f * static_cast<float>(row); }

}  // namespace compose_layout
