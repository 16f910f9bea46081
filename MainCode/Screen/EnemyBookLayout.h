// The monster book's interface lists, category labels and list rows, shared
// by its states.
#pragma once

#include <cstdint>

#include "Screen/EnemyBookReadings.h"
#include "EnemyBookManager/TEnemyBookManager.h"

// Windows, title and heading; the category label; the rows; the detail panel.
inline constexpr const char* BookList = "bug";
inline constexpr const char* LabelList = "bugselect";
inline constexpr const char* RowList = "bugitem";
inline constexpr const char* DetailList = "exp";

inline constexpr const char* CategoryLabels[3] = {"ノーマル", "ハイクラス", "その他"};

inline constexpr float RowX = 64.0f;
inline constexpr float RowHeight = 16.0f;
// The alpha of every row but the cursor's.
inline constexpr float DimAlpha = 0.3f;
inline constexpr float RowY(uint16_t row) { return 162.0f + RowHeight * static_cast<float>(row); }

inline uint32_t BookMonsterId(const TEnemyBookEntry& entry) { return BookMonsterFacts(*entry.GetMonster()).monsterId; }
