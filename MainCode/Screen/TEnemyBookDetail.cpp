// The detail panel below the list: how much it reveals grows with the
// defeats. Level 1 (the first defeat) gives the name, the family, the sensing
// and the drops received; level 2 the strength ranks; level 3 the
// resistances. Normal monsters need 10 and 20 defeats for the last two, high
// class ones 3 and 5, the others reveal everything at once.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Common/GameNumerics.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "MenuKit/FormatSignedValue.h"
#include "MenuKit/MakeSignedText.h"
#include "Screen/EnemyBookLayout.h"
#include "Screen/TEnemyBookLoop.h"

namespace {

constexpr const char* Unknown8 = "？？？？？？？？";
constexpr const char* Unknown6 = "？？？？？？";
// The seven line offsets of a column.
constexpr int32_t LineY[7] = {18, 38, 50, 62, 74, 86, 98};

// The defeats needed depend on the range of the book number: with 4 defeats, number 50 is at level
// 1, number 150 at level 2 and number 206 at level 3.
uint8_t KnowledgeLevel(uint32_t bookNumber, uint16_t defeats) {
  if (defeats < 1) return 0;
  if (bookNumber < 100) return defeats >= 20 ? 3 : defeats >= 10 ? 2 : 1;
  if (bookNumber <= 205) return defeats >= 5 ? 3 : defeats >= 3 ? 2 : 1;
  return 3;
}

// Families 0 to 6; another has no line.
constexpr const char* FamilyTexts[7] = {"　　　その他", "　　　獣人系", "　　　魔獣系", "　　　物質系",
                                        "　　　死霊系", "　　　魔人系", "　　　　竜系"};

// Kinds 0 and 1 count only with a range other than zero; with a zero range they fall through to
// the text for no sensing. Kind 12 ignores both ranges.
const char* SensingText(const TBookMonsterFacts& facts) {
  if (facts.sensingKind == 12) return "　　完全感知";
  if (facts.sensingKind == 0 && facts.visionRange != 0.0f) return "　　視覚感知";
  if (facts.sensingKind == 1 && facts.hearingRange != 0.0f) return "　　聴覚感知";
  return "　感知しない";
}

struct Rank {
  const char* text;
  int32_t hitPoints;
  uint32_t other;
  float red, green, blue;
};
// Limits are inclusive and must rise from row to row, since the first row that is not exceeded
// wins. 400 hit points give E, 401 give D and 901 give SS; for the other values 40 gives E and 91
// gives SS.
constexpr Rank Ranks[] = {{" E", 400, 40, 1, 1, 1}, {" D", 500, 50, 1, 1, 1}, {" C", 600, 60, 0, 1, 0},
                          {" B", 700, 70, 0, 0, 1}, {" A", 800, 80, 1, 0, 0}, {" S", 900, 90, 1, 1, 0}};
// Returned when every limit is exceeded; its two zeros are never compared.
constexpr Rank TopRank = {"SS", 0, 0, 1, 1, 0};

const Rank& HitPointRank(int32_t value) {
  for (const Rank& rank : Ranks) {
    if (value <= rank.hitPoints) return rank;
  }
  return TopRank;
}

const Rank& ValueRank(uint32_t value) {
  for (const Rank& rank : Ranks) {
    if (value <= rank.other) return rank;
  }
  return TopRank;
}

}  // namespace

// Appends the panel's texts to the list in four columns, at 32, 142, 234 and 338 from bx. It does
// not clear the list, so the caller does that when old texts must go; ShowDetail makes the new
// ones visible.
void TEnemyBookLoop::BuildDetail(const std::string& list, uint32_t monsterId, int32_t bx, int32_t by) {
  const TBookMonsterFacts facts = BookMonsterFacts(BookMonsterRecord(monsterId));
  const TEnemyBookEntry* entry = book->GetEntry(facts.bookNumber);
  // A monster without an entry counts as never defeated, which gives level 0 and question marks
  // instead of a failure.
  const uint16_t defeats = entry != nullptr ? entry->GetDefeatCount() : 0;
  const uint8_t level = KnowledgeLevel(facts.bookNumber, defeats);
  TTextList& lines = *ui->GetTextList(list);
  auto line = [&](const std::string& text, int32_t x, int row) { lines.emplace_back(text, 1.0f, 1.0f, 1.0f, 0.0f, x, by + LineY[row], 0); };

  const int32_t x1 = bx + 32;
  line(level >= 1 ? facts.name : Unknown8, x1, 0);
  line("種族", x1, 1);
  if (level < 1) {
    line(Unknown6, x1, 2);
  } else if (facts.family < std::size(FamilyTexts)) {
    line(FamilyTexts[facts.family], x1, 2);
  }
  line("感知タイプ", x1, 3);
  line(level >= 1 ? SensingText(facts) : Unknown6, x1, 4);
  line("倒した数", x1, 5);
  // Numbers from 206 up show dashes in place of a count, even when defeats are recorded.
  line(facts.bookNumber >= 206 ? std::string("        --体") : vornSDK::Common::MakeString("     %5d体", defeats), x1, 6);

  const int32_t x2 = bx + 142;
  constexpr const char* StatusLabels[6] = {"ステータス", "ＨＰ", "物理攻撃力", "物理防御力", "魔法攻撃力", "魔法防御力"};
  for (int k = 0; k < 6; ++k) line(StatusLabels[k], x2, k);
  // The ranks are worked out at every level, but the loop below shows them only from level 2.
  const Rank* ranks[5] = {&HitPointRank(facts.hitPoints), &ValueRank(facts.physicalAttack),
                          &ValueRank(facts.physicalDefence), &ValueRank(facts.magicAttack),
                          &ValueRank(facts.magicDefence)};
  for (int k = 0; k < 5; ++k) {
    if (level < 2) {
      line("？", bx + 202, k + 1);
    } else {
      // The line helper writes in white only, so a rank with its own colour is added directly.
      lines.emplace_back(ranks[k]->text, ranks[k]->red, ranks[k]->green, ranks[k]->blue, 0.0f, bx + 202, by + LineY[k + 1], 0);
    }
  }

  const int32_t x3 = bx + 234;
  constexpr const char* ElementLabels[6] = {"対火", "対水", "対風", "対土", "対光", "対闇"};
  for (int k = 0; k < 6; ++k) line(ElementLabels[k], x3, k + 1);
  // The table holds a rate and the panel shows its distance from 1 in percent: 0.75 gives 25, 1.5
  // gives -50.
  for (int k = 0; k < 6; ++k) {
    if (level < 3) {
      line("　　　　？？", x3, k + 1);
    } else {
      // A table's rate may lie anywhere: the figure is held within 16 bits.
      const int16_t value = static_cast<int16_t>(
          std::clamp(TruncateToInt32((1.0f - facts.resistances[k]) * 100.0f), int32_t{INT16_MIN}, int32_t{INT16_MAX}));
      lines.push_back(MakeSignedText(value, FormatSignedValue(value, true, 7) + "%", bx + 258, by + LineY[k + 1], 0));
    }
  }

  const int32_t x4 = bx + 338;
  line("ドロップアイテム", x4, 0);
  // Without an entry no drop counts as received.
  const uint8_t received[3] = {entry != nullptr ? entry->drop1 : uint8_t(0), entry != nullptr ? entry->drop2 : uint8_t(0),
                               entry != nullptr ? entry->drop3 : uint8_t(0)};
  for (int k = 0; k < 3; ++k) {
    // The order of the tests matters: at level 0 even an empty slot shows question marks. From
    // level 1 dashes mean that the monster has no such drop, and question marks that it was not
    // received yet.
    if (level < 1) {
      line(Unknown8, x4, k + 1);
    } else if (facts.drops[k] == 0) {
      line("----------------", x4, k + 1);
    } else {
      line(received[k] ? BookItemName(facts.drops[k]) : std::string(Unknown8), x4, k + 1);
    }
  }
  // This line depends on the monster's facts alone and appears at every level.
  if (facts.orbOrSeal) line(facts.bookNumber <= 99 ? "各種宝珠" : "各種刻印", x4, 5);
}

// Builds the panel and either shows it at once or queues a 3 frame fade for each new text. Slide 0
// fades in place, 1 uses the left side and other values the right side, 6 pixels away.
void TEnemyBookLoop::ShowDetail(const std::string& list, uint32_t monsterId, uint8_t slide, bool fadeIn,
                                uint16_t delay, bool animate) {
  TTextList& lines = *ui->GetTextList(list);
  // BuildDetail only appends, so the old size marks where the new texts begin, and only those get
  // moves.
  const size_t before = lines.size();
  BuildDetail(list, monsterId, DetailX, DetailY);
  auto added = std::next(lines.begin(), static_cast<std::ptrdiff_t>(before));
  if (!animate) {
    // Without animation the whole list becomes opaque, including texts that were there before.
    for (TMenuText& text : lines) text.alpha = 1.0f;
    return;
  }
  const float side = slide == 1 ? -6.0f : 6.0f;
  for (auto it = added; it != lines.end(); ++it) {
    TMenuText& text = *it;
    const float x = text.x, y = text.y;
    if (slide == 0) {
      textMoves.push_back(TextMove().Set(&text, x, y, fadeIn ? 0.0f : 1.0f, x, y, fadeIn ? 1.0f : 0.0f, 3, delay, 1));
    } else if (fadeIn) {
      textMoves.push_back(TextMove().Set(&text, x + side, y, 0.0f, x, y, 1.0f, 3, delay, 1));
    } else {
      textMoves.push_back(TextMove().Set(&text, x, y, 1.0f, x + side, y, 0.0f, 3, delay, 1));
    }
  }
}
