// The detail panel: what each knowledge level reveals by book category and
// defeats, the ranks and their colours, the resistances, the drops by the
// received flags, and the panel following the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Interface/TInterfaceManager.h"
#include "book_fixture.h"

namespace book_test {
namespace {

// The panel's base and the x of its columns' lines.
constexpr float Bx = 80, By = 336;
// Places are compared as exact floats. That works because they are all small whole numbers, which
// a float holds exactly: NameX is 112 and DropX is 418.
constexpr float NameX = Bx + 32, RankX = Bx + 202, ResistLabelX = Bx + 234, ResistX = Bx + 258, DropX = Bx + 338;
// The first gap is 20 and the later ones are 12, so the lines cannot be computed from one common
// step.
constexpr float Line1 = By + 18, Line2 = By + 38, Line3 = By + 50, Line4 = By + 62, Line5 = By + 74,
                Line6 = By + 86, Line7 = By + 98;

// What the panel shows at one place. Where several texts share it, the colour is that of the last
// one.
struct Line {
  std::string text;
  float red, green, blue;
};

// Reads the panel back as a map from place to text, so that a test can ask what stands at a given
// column and line. Panel() builds into a list of its own and leaves the one shown on screen alone.
class DetailTest : public BookTest {
 protected:
  // The panel of the monster as the open book builds it, by place; lines
  // that share a place are joined with "|".
  std::map<std::pair<float, float>, Line> Panel(uint32_t monsterId) {
    TTextList& list = *GetInterfaceManager()->GetTextList("panel");
    // Emptied before and after use, so one case's texts cannot be joined to those of the next.
    list.clear();
    Book()->BuildDetail("panel", monsterId, static_cast<int32_t>(Bx), static_cast<int32_t>(By));
    std::map<std::pair<float, float>, Line> lines;
    for (const TMenuText& t : list) {
      Line& line = lines[{t.x, t.y}];
      line.text = line.text.empty() ? t.text : line.text + "|" + t.text;
      line.red = t.red, line.green = t.green, line.blue = t.blue;
    }
    list.clear();
    return lines;
  }
  static std::string At(const std::map<std::pair<float, float>, Line>& panel, float x, float y) {
    const auto found = panel.find({x, y});
    // A place without any text answers "(none)", which keeps it distinct from an empty text drawn
    // there.
    return found == panel.end() ? "(none)" : found->second.text;
  }
  // Takes the book number, not the monster id; the two differ in most of these tests.
  void Defeats(uint32_t bookNumber, uint16_t count) { GetEnemyBookManager()->GetEntry(bookNumber)->SetDefeatCount(count); }
};

// Gives known values whose texts the tests expect: hearing with a range of 5, HP 550 for rank C, a
// fire rate of 0.5 for +50%, and three drop slots of which the middle one is empty.
void Shaped(TMonsterData& m) {
  m.Family = 2;
  m.DetectionType = 1;
  m.HearingRange = 5.0f;
  m.MaxHp = 550;
  m.PhysicalAttack = 75;
  m.ElementDefense[0] = 0.5f;
  m.DropItem[0] = 1001;
  m.DropItem[1] = 0;
  m.DropItem[2] = 1002;
}

TEST_F(DetailTest, EachKnowledgeLevelRevealsMoreByCategoryAndDefeats) {
  // The three book numbers stand for three categories with different steps. Number 5 reveals the
  // name at 1 defeat, the ranks at 10 and the resistances at 20; number 150 has ranks at 3 and
  // resistances at 5; number 300 reveals everything at 1.
  Kinds({{1, 5}, {2, 150}, {3, 300}}, &Shaped);
  OpenSettled();
  struct Case {
    uint32_t monsterId, bookNumber;
    uint16_t defeats;
    const char* name;
    const char* family;
    const char* sensing;
    const char* kills;
    const char* hpRank;
    const char* fire;
  };
  constexpr const char* Hidden8 = "？？？？？？？？";
  constexpr const char* Hidden6 = "？？？？？？";
  constexpr const char* HiddenResist = "対火|　　　　？？";
  // The counts sit on both sides of each step, such as 9 and 10 or 19 and 20. The kill figure is
  // padded to ten columns, and number 300 shows "--" there whatever its count.
  const Case cases[] = {
      {1, 5, 0, Hidden8, Hidden6, Hidden6, "         0体", "？", HiddenResist},
      {1, 5, 1, "m1", "　　　魔獣系", "　　聴覚感知", "         1体", "？", HiddenResist},
      {1, 5, 9, "m1", "　　　魔獣系", "　　聴覚感知", "         9体", "？", HiddenResist},
      {1, 5, 10, "m1", "　　　魔獣系", "　　聴覚感知", "        10体", " C", HiddenResist},
      {1, 5, 19, "m1", "　　　魔獣系", "　　聴覚感知", "        19体", " C", HiddenResist},
      {1, 5, 20, "m1", "　　　魔獣系", "　　聴覚感知", "        20体", " C", "対火"},
      {1, 5, 9999, "m1", "　　　魔獣系", "　　聴覚感知", "      9999体", " C", "対火"},
      {2, 150, 2, "m2", "　　　魔獣系", "　　聴覚感知", "         2体", "？", HiddenResist},
      {2, 150, 3, "m2", "　　　魔獣系", "　　聴覚感知", "         3体", " C", HiddenResist},
      {2, 150, 4, "m2", "　　　魔獣系", "　　聴覚感知", "         4体", " C", HiddenResist},
      {2, 150, 5, "m2", "　　　魔獣系", "　　聴覚感知", "         5体", " C", "対火"},
      {3, 300, 0, Hidden8, Hidden6, Hidden6, "        --体", "？", HiddenResist},
      {3, 300, 1, "m3", "　　　魔獣系", "　　聴覚感知", "        --体", " C", "対火"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bookNumber) + " after " + std::to_string(c.defeats));
    // The count must be set before the panel is built, because the texts are fixed at that moment.
    Defeats(c.bookNumber, c.defeats);
    const auto panel = Panel(c.monsterId);
    EXPECT_EQ(At(panel, NameX, Line1), c.name);
    // The heading stays visible at every level; only the value below it is masked.
    EXPECT_EQ(At(panel, NameX, Line2), "種族");
    EXPECT_EQ(At(panel, NameX, Line3), c.family);
    EXPECT_EQ(At(panel, NameX, Line5), c.sensing);
    EXPECT_EQ(At(panel, NameX, Line7), c.kills);
    EXPECT_EQ(At(panel, RankX, Line2), c.hpRank);
    EXPECT_EQ(At(panel, ResistLabelX, Line2), c.fire);
    // While hidden, the mask is drawn at the label's place, so the percentage's own place must
    // stay empty.
    EXPECT_EQ(At(panel, ResistX, Line2), std::string(c.fire) == "対火" ? "    +50%" : "(none)");
  }
}

TEST_F(DetailTest, RanksFollowTheTableWithTheirColours) {
  struct Case {
    uint32_t hp, attack;
    const char* hpRank;
    const char* attackRank;
    float red, green, blue;
  };
  // The values sit at the edges of the ranks: 400 is the last E and 401 the first D, 600 the last
  // C and 601 the first B. Attack uses a tenth of the HP figures, so each row tests both scales at
  // once.
  const Case cases[] = {
      {400, 40, " E", " E", 1, 1, 1}, {401, 41, " D", " D", 1, 1, 1}, {600, 60, " C", " C", 0, 1, 0},
      {601, 61, " B", " B", 0, 0, 1}, {800, 80, " A", " A", 1, 0, 0}, {900, 90, " S", " S", 1, 1, 0},
      {901, 91, "SS", "SS", 1, 1, 0}, {0, 0, " E", " E", 1, 1, 1},
  };
  std::vector<Kind> kinds;
  // A single defeat is enough to reveal the ranks for the book numbers from 206 used here.
  for (uint32_t k = 0; k < std::size(cases); ++k) kinds.push_back({k + 1, 206 + k, 1});
  Kinds(kinds);
  for (uint32_t k = 0; k < std::size(cases); ++k) {
    // Written after Kinds(), which replaces every record in the table; values set earlier would be
    // lost.
    Monster(k + 1).MaxHp = cases[k].hp;
    Monster(k + 1).PhysicalAttack = cases[k].attack;
  }
  OpenSettled();
  for (uint32_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.hp);
    const auto panel = Panel(k + 1);
    EXPECT_EQ(At(panel, RankX, Line2), c.hpRank);
    EXPECT_EQ(At(panel, RankX, Line3), c.attackRank);
    const Line& attack = panel.at({RankX, Line3});
    EXPECT_EQ(attack.red, c.red);
    EXPECT_EQ(attack.green, c.green);
    EXPECT_EQ(attack.blue, c.blue);
  }
}

TEST_F(DetailTest, ResistancesShowTheDamageSavedAsASignedPercentage) {
  struct Case {
    float rate;
    const char* text;
    float red, green;
  };
  // The figure is (1 - rate) x 100 with the fraction cut off, so 0.333 gives 66 and not 67. Damage
  // saved is green with a plus, extra damage red with a minus, and a rate of 1 has no sign and
  // both channels on.
  const Case cases[] = {{1.0f, "      0%", 1, 1},  {0.5f, "    +50%", 0, 1},  {1.5f, "    -50%", 1, 0},
                        {0.333f, "    +66%", 0, 1}, {0.0f, "   +100%", 0, 1}, {2.0f, "   -100%", 1, 0}};
  Kinds({{1, 300, 1}});
  // Each of the six elements carries one case, so a single panel covers them all and also proves
  // that each label stands beside its own rate.
  for (int e = 0; e < 6; ++e) Monster(1).ElementDefense[e] = cases[e].rate;
  OpenSettled();
  const auto panel = Panel(1);
  const char* labels[6] = {"対火", "対水", "対風", "対土", "対光", "対闇"};
  const float lines[6] = {Line2, Line3, Line4, Line5, Line6, Line7};
  for (int e = 0; e < 6; ++e) {
    SCOPED_TRACE(cases[e].rate);
    EXPECT_EQ(At(panel, ResistLabelX, lines[e]), labels[e]);
    EXPECT_EQ(At(panel, ResistX, lines[e]), cases[e].text);
    EXPECT_EQ(panel.at({ResistX, lines[e]}).red, cases[e].red);
    EXPECT_EQ(panel.at({ResistX, lines[e]}).green, cases[e].green);
  }
}

TEST_F(DetailTest, ResistancesBeyondTheFiguresRangeShowItsEnds) {
  // The figure is held to the signed 16-bit range: a rate of 1000 would give -99900 and shows
  // -32768, while -1000 would give 100100 and shows +32767. A rate that is not a number shows as
  // 0.
  const struct {
    float rate;
    const char* text;
  } cases[] = {{1000.0f, " -32768%"}, {-1000.0f, " +32767%"}, {std::nanf(""), "      0%"}};
  Kinds({{1, 300, 1}});
  // The other three elements get the neutral rate 1, since there are only three cases.
  for (int e = 0; e < 6; ++e) Monster(1).ElementDefense[e] = e < 3 ? cases[e].rate : 1.0f;
  OpenSettled();
  const auto panel = Panel(1);
  const float lines[3] = {Line2, Line3, Line4};
  for (int e = 0; e < 3; ++e) EXPECT_EQ(At(panel, ResistX, lines[e]), cases[e].text) << cases[e].rate;
}

TEST_F(DetailTest, DropsShowOnlyWhatWasReceived) {
  Kinds({{1, 5, 1}, {2, 120, 1}}, &Shaped);
  // Both kinds have the same SpecialDrop value, yet the expected texts differ, so the text depends
  // on the book number's category too.
  Monster(2).SpecialDrop = 1;
  Monster(1).SpecialDrop = 1;
  OpenSettled();
  struct Case {
    uint32_t monsterId, bookNumber;
    uint16_t defeats;
    uint8_t received[3];
    const char* drops[3];
    const char* special;
  };
  // With no defeats every slot is masked, even those flagged as received. After one defeat the
  // empty second slot turns to dashes without needing its flag, while a real item keeps its mask
  // until its flag is set. The special drop is shown from the start.
  const Case cases[] = {
      {1, 5, 0, {1, 1, 1}, {"？？？？？？？？", "？？？？？？？？", "？？？？？？？？"}, "各種宝珠"},
      {1, 5, 1, {0, 0, 0}, {"？？？？？？？？", "----------------", "？？？？？？？？"}, "各種宝珠"},
      {1, 5, 1, {1, 0, 0}, {"薬草", "----------------", "？？？？？？？？"}, "各種宝珠"},
      {2, 120, 1, {1, 1, 1}, {"薬草", "----------------", "砥石"}, "各種刻印"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.monsterId) + " after " + std::to_string(c.defeats));
    Defeats(c.bookNumber, c.defeats);
    TEnemyBookEntry& entry = *GetEnemyBookManager()->GetEntry(c.bookNumber);
    // All three flags are written for each case, so nothing carries over from the case before.
    entry.drop1 = c.received[0], entry.drop2 = c.received[1], entry.drop3 = c.received[2];
    const auto panel = Panel(c.monsterId);
    EXPECT_EQ(At(panel, DropX, Line1), "ドロップアイテム");
    EXPECT_EQ(At(panel, DropX, Line2), c.drops[0]);
    EXPECT_EQ(At(panel, DropX, Line3), c.drops[1]);
    EXPECT_EQ(At(panel, DropX, Line4), c.drops[2]);
    EXPECT_EQ(At(panel, DropX, Line6), c.special);
  }
  // With the value 0 the line is left out altogether, not masked.
  Monster(1).SpecialDrop = 0;
  EXPECT_EQ(At(Panel(1), DropX, Line6), "(none)");
}

TEST_F(DetailTest, TheFamilyAndTheSensingTexts) {
  struct Case {
    uint8_t family, kind;
    float vision, hearing;
    const char* familyText;
    const char* sensing;
  };
  // Type 0 depends on the sight range alone and type 1 on the hearing range alone: the other range
  // does not help, so type 0 with only hearing senses nothing. Type 12 needs no range, type 2
  // senses nothing despite having both, and family 7 draws no text.
  const Case cases[] = {
      {0, 0, 8, 0, "　　　その他", "　　視覚感知"}, {1, 0, 0, 5, "　　　獣人系", "　感知しない"},
      {3, 1, 0, 5, "　　　物質系", "　　聴覚感知"}, {4, 1, 8, 0, "　　　死霊系", "　感知しない"},
      {5, 12, 0, 0, "　　　魔人系", "　　完全感知"}, {6, 2, 8, 5, "　　　　竜系", "　感知しない"},
      {7, 0, 8, 5, "(none)", "　　視覚感知"},
  };
  std::vector<Kind> kinds;
  for (uint32_t k = 0; k < std::size(cases); ++k) kinds.push_back({k + 1, 206 + k, 1});
  Kinds(kinds);
  for (uint32_t k = 0; k < std::size(cases); ++k) {
    TMonsterData& m = Monster(k + 1);
    m.Family = cases[k].family, m.DetectionType = cases[k].kind;
    m.SightRange = cases[k].vision, m.HearingRange = cases[k].hearing;
  }
  OpenSettled();
  for (uint32_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    const auto panel = Panel(k + 1);
    EXPECT_EQ(At(panel, NameX, Line3), cases[k].familyText);
    EXPECT_EQ(At(panel, NameX, Line5), cases[k].sensing);
  }
}

TEST_F(DetailTest, ThePanelFollowsTheCursorAtFullAlpha) {
  // The first monster is defeated and the second is not, so moving the cursor must change a name
  // into a mask.
  Kinds({{1, 1, 1}, {2, 2, 0}});
  TEnemyBookLoop& book = OpenSettled();
  // Reads the list the open book fills itself, not one built by Panel(), and returns the alpha
  // along with the name.
  auto shownName = [&] {
    for (const Row& row : Texts("exp")) {
      if (row.x == NameX && row.y == Line1) return std::make_pair(row.text, row.alpha);
    }
    return std::make_pair(std::string("(none)"), 0.0f);
  };
  EXPECT_EQ(shownName(), std::make_pair(std::string("m1"), 1.0f));
  Press(Down);
  EXPECT_EQ(book.GetSelectedMonster(), 2u);
  EXPECT_EQ(shownName(), std::make_pair(std::string("？？？？？？？？"), 1.0f));
  // The panel is replaced, not added to.
  TTextList& fresh = *GetInterfaceManager()->GetTextList("fresh");
  book.BuildDetail("fresh", 2, static_cast<int32_t>(Bx), static_cast<int32_t>(By));
  // The same monster built into an empty list gives the expected number of texts; leftovers from
  // the first panel would make the book's own list longer.
  EXPECT_EQ(Texts("exp").size(), fresh.size());
}

}  // namespace
}  // namespace book_test
