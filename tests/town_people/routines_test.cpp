// The square's people's routines: what each gets on its background queue
// while the talks are on and, once they are off, by chapter; Allen at his
// two stages; the copies that keep a routine going.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "dx/dx8_3d/vornFrame.h"
#include "town_world.h"

namespace {

using Routines = town_test::TownWorldTest;
using script_kit::FilingLog;

std::string Walk(uint32_t n, uint32_t p) { return "TWalkToPointCommand(" + std::to_string(n) + "," + std::to_string(p) + ",1)"; }
std::string Face(uint32_t n, uint32_t p, int f) {
  return "TTurnToDirectionCommand(" + std::to_string(n) + "," + std::to_string(p) + "," + std::to_string(f) + ")";
}
// The arguments change places: the helper takes the point before the frames, but the written form
// has the frames first. Warp(52007, 2111, 180) gives "TWarpEventObjectCommand(52007,180,2111)".
std::string Warp(uint32_t n, uint32_t p, int f) {
  return "TWarpEventObjectCommand(" + std::to_string(n) + "," + std::to_string(f) + "," + std::to_string(p) + ")";
}
std::string Loop(uint32_t n, int m, int c, int l) {
  return "TLoopMotionCommand(" + std::to_string(n) + "," + std::to_string(m) + "," + std::to_string(c) + "," +
         std::to_string(l) + ")";
}
// Walks through consecutive points with both ends included, counting down when from is the larger:
// 2109 to 2100 gives ten lines. The end is tested after the line is added, so equal ends give one
// walk. Every line closes with a newline, unlike the single forms above, so the next form is
// joined on without another.
std::string Walks(uint32_t n, int from, int to) {
  std::string out;
  for (int p = from;; p += from <= to ? 1 : -1) {
    out += Walk(n, p) + "\n";
    if (p == to) break;
  }
  return out;
}

// The person's background list after one call of the script.
std::vector<script_kit::LogEntry> RouteOf(const std::string& script, uint32_t number) {
  FilingLog log;
  log.Call(script, number);
  // A routine belongs on the background queue alone; anything pending here would mean the script
  // had also filed an event.
  EXPECT_TRUE(log.Pending().empty()) << script << " " << number << " files no event";
  return log.Background(number);
}

// The flags are set just before the script is called and are not reset afterwards, so a value
// given in one row still holds for the rows below it.
struct RoutineCase {
  uint32_t number;
  std::vector<std::pair<uint32_t, uint16_t>> flags;
  std::string route;  // the forms, one a line
};

TEST_F(Routines, WhileTheTalksAreOnEachPersonOfTheSquareGetsItsOwnRoutineAndNoOneElseAny) {
  // Allen's row alone needs flags: with flag 4 at 0, his early stage is flag 60 at 3. The last two
  // rows have an empty route, for people who must get no routine.
  const std::vector<RoutineCase> cases = {
      {50011, {}, Loop(50011, 10, 1, 0) + "\n" + Loop(50011, 0, 2, 1)},
      {50012, {}, Loop(50012, 5, 2, 1) + "\n" + Loop(50012, 0, 2, 1)},
      {50014, {}, Loop(50014, 10, 1, 0) + "\n" + Loop(50014, 0, 5, 1) + "\n" + Loop(50014, 14, 1, 0) + "\n" +
                      Loop(50014, 0, 5, 1)},
      {50024, {{4, 0}, {60, 3}}, Walk(50024, 3108) + "\n" + Face(50024, 3108, 20) + "\n" + Walk(50024, 3109) + "\n" +
                                     Face(50024, 3109, 20) + "\n" + Walk(50024, 3111) + "\n" + Face(50024, 3111, 20) +
                                     "\n" + Walk(50024, 3110) + "\n" + Face(50024, 3110, 20)},
      {53001, {}, Walk(53001, 3000) + "\n" + Face(53001, 3000, 20) + "\n" + Walk(53001, 3001) + "\n" +
                      Face(53001, 3001, 20) + "\n" + Walk(53001, 3002) + "\n" + Walk(53001, 3003) + "\n" +
                      Face(53001, 3003, 120) + "\n" + Walks(53001, 3004, 3006) + Face(53001, 3006, 30) + "\n" +
                      Face(53001, 3007, 60)},
      {51007, {}, Loop(51007, 9, 1, 0) + "\n" + Loop(51007, 0, 10, 1)},
      {51008, {}, Walks(51008, 1000, 1001) + Face(51008, 1001, 20) + "\n" + Face(51008, 1002, 20) + "\n" +
                      Face(51008, 1001, 40) + "\n" + Face(51008, 1003, 20) + "\n" + Walk(51008, 1000) + "\n" +
                      Walks(51008, 1004, 1006) + Face(51008, 1006, 20) + "\n" + Face(51008, 1007, 20) + "\n" +
                      Face(51008, 1006, 40) + "\n" + Face(51008, 1008, 20) + "\n" + Walks(51008, 1005, 1004)},
      {52007, {}, Walks(52007, 2100, 2110) + Face(52007, 2110, 40) + "\n" + Warp(52007, 2111, 180) + "\n" +
                      Walks(52007, 2109, 2100) + Walks(52007, 2112, 2115) + Face(52007, 2115, 40) + "\n" +
                      Warp(52007, 2116, 180) + "\n" + Walks(52007, 2114, 2112)},
      {50013, {}, ""},
      {50008, {}, ""},
  };
  for (const RoutineCase& c : cases) {
    for (const auto& [id, value] : c.flags) SetFlag(id, value);
    EXPECT_TRUE(script_kit::Matches(RouteOf("Befor_Town", c.number), script_kit::Vocabulary::Talk, c.route))
        << c.number;
  }
}

TEST_F(Routines, AllenWalksFrom3200AtTheLateStageAndIsTakenOutOfTownAtAnyOther) {
  TEventObject& allen = *GetEventManager()->GetEventObject(50024);
  // With flag 4 at 1 his stage is read from flag 61, where the table above used flag 60 with flag
  // 4 at 0.
  SetFlag(4, 1);
  SetFlag(61, 3);
  const std::vector<script_kit::LogEntry> route = RouteOf("Befor_Town", 50024);
  // The round begins at 3201 and comes to 3200 last, because the script has already set him down
  // on 3200, as the position checks below show. No frame is stepped between the call and those
  // checks, so the placing is done by the call itself and not by a queued command.
  EXPECT_TRUE(script_kit::Matches(route, script_kit::Vocabulary::Talk, Walks(50024, 3201, 3205) + Walk(50024, 3200)));
  const EventPoint& start = GetEventManager()->GetEventPoint(3200);
  const D3DXVECTOR3 at = allen.GetFrame()->GetPosition();
  EXPECT_NEAR(at.x, start.position.x, 1e-4);
  EXPECT_NEAR(at.z, start.position.z, 1e-4);
  const D3DXVECTOR3 facing = allen.GetCharacter()->GetDirection();
  EXPECT_NEAR(facing.x, start.direction.x, 1e-3);
  EXPECT_NEAR(facing.z, start.direction.z, 1e-3);
  EXPECT_TRUE(allen.IsVisible());

  // Flag 4 picks which of the two stage flags counts, and in every row the other one holds 3. With
  // {1, 3, 4} flag 61 counts and is 4, so the 3 in flag 60 must not bring him back.
  for (const auto& [slain, early, late] : {std::tuple{0, 2, 3}, std::tuple{1, 3, 4}, std::tuple{0, 4, 3}}) {
    SetFlag(4, slain);
    SetFlag(60, early);
    SetFlag(61, late);
    TEventObject& other = *GetEventManager()->GetEventObject(50024);
    // Undoes what the previous round did to him. Without this, the second and third rounds would
    // find him already hidden, with his trigger off and no body rank, and would pass even if the
    // script did nothing.
    other.Show();
    other.EnableTrigger();
    other.GetCharacter()->SetBodyRank(1);
    EXPECT_TRUE(RouteOf("Befor_Town", 50024).empty());
    EXPECT_FALSE(other.IsVisible());
    EXPECT_FALSE(other.GetTrigger()->IsEnabled());
    EXPECT_EQ(other.GetCharacter()->GetBodyRank(), TCharacter::RankNone);
  }
}

TEST_F(Routines, OnceTheTalksAreOffTheRoutesFollowTheChapters) {
  SetFlag(7, 1);
  // Two people walk this same round, so it is written for number 0 and given its real number by
  // the helper below. It comes to 18 commands, the count expected in their rows.
  const std::string shared = Walks(0, 2001, 2004) + Face(0, 2004, 40) + "\n" + Warp(0, 2009, 180) + "\n" +
                             Walks(0, 2003, 2001) + Walks(0, 2005, 2008) + Face(0, 2008, 40) + "\n" +
                             Warp(0, 2010, 180) + "\n" + Walks(0, 2007, 2005);
  // Takes the forms by value, so the shared text stays as it is. The bracket is part of the
  // pattern, which keeps other zeros from being replaced: "(0,2001,1)" becomes "(52004,2001,1)".
  // The search goes on after the inserted text, so it never examines its own replacement.
  auto as = [](std::string forms, uint32_t number) {
    const std::string from = "(0,", to = "(" + std::to_string(number) + ",";
    for (size_t at = forms.find(from); at != std::string::npos; at = forms.find(from, at + to.size())) {
      forms.replace(at, from.size(), to);
    }
    return forms;
  };
  std::string chapterFive;
  // Seven points with a walk and a turn at each make the 14 commands of the row, and the turn at
  // 2003 takes 80 where the others take 40.
  for (const int p : {2000, 2001, 2002, 2003, 2004, 2005, 2006}) {
    chapterFive += Walk(52004, p) + "\n" + Face(52004, p, p == 2003 ? 80 : 40) + "\n";
  }
  // Three walks, a turn and a warp each way: 10 commands.
  const std::string early = Walks(52004, 2001, 2003) + Face(52004, 2003, 40) + "\n" + Warp(52004, 2004, 360) + "\n" +
                            Walks(52004, 2002, 2000) + Face(52004, 2000, 40) + "\n" + Warp(52004, 2005, 360);
  // An empty route skips the comparison of forms and leaves the row to its count alone. So 52008
  // with 16 still expects a routine, and only a count of 0 says that none is filed.
  struct Row {
    uint32_t number;
    uint16_t f27, f19, f13;
    std::string route;  // "" nothing
    size_t count;
  };
  // Rows with several flags on show which one decides. 52004 gets 14 commands with 27 and 19 on,
  // 18 with 19 and 13, and 10 with 13 alone, so the later chapter wins. That order does not settle
  // everything: 52007 gets 32 with 19 alone but none once 13 is on as well.
  const std::vector<Row> rows = {
      {52004, 1, 1, 0, chapterFive, 14}, {52004, 0, 1, 1, as(shared, 52004), 18}, {52004, 0, 0, 1, early, 10},
      {52008, 0, 1, 1, as(shared, 52008), 18}, {52008, 1, 0, 0, "", 16},
      {50010, 0, 1, 0, Walks(50010, 3000, 3007), 8},
      {50010, 1, 0, 0, Loop(50010, 10, 1, 0) + "\n" + Loop(50010, 0, 5, 1) + "\n" + Loop(50010, 14, 1, 0) + "\n" +
                           Loop(50010, 0, 5, 1), 4},
      {50011, 1, 1, 1, Loop(50011, 10, 1, 0) + "\n" + Loop(50011, 0, 2, 1), 2},
      {50012, 0, 0, 0, Loop(50012, 5, 2, 1) + "\n" + Loop(50012, 0, 2, 1), 2},
      {53001, 1, 1, 0, Walk(53001, 3000) + "\n" + Face(53001, 3000, 60) + "\n" + Walk(53001, 3001) + "\n" +
                           Face(53001, 3001, 60), 4},
      {53001, 0, 1, 0, "", 0}, {53001, 0, 0, 1, "", 8},
      {51004, 1, 1, 1, "", 26}, {51006, 1, 1, 1, "", 0}, {51006, 0, 0, 0, "", 0},
      {51007, 0, 0, 1, Loop(51007, 9, 1, 0) + "\n" + Loop(51007, 0, 10, 1), 2}, {51007, 0, 1, 0, "", 0},
      {51007, 1, 0, 0, "", 0}, {51008, 0, 1, 1, "", 16}, {51008, 1, 0, 0, "", 0},
      {52005, 0, 0, 1, "", 44}, {52005, 0, 1, 0, "", 0}, {52006, 0, 0, 0, "", 0},
      {52007, 1, 0, 1, "", 16}, {52007, 0, 1, 1, "", 0}, {52007, 0, 1, 0, "", 32},
      {50014, 0, 1, 0, "", 10}, {50014, 1, 0, 1, "", 6}, {50008, 1, 1, 1, "", 0}, {50024, 0, 0, 0, "", 0},
  };
  for (const Row& row : rows) {
    // All three flags are written for every row, zeros included, so nothing carries over from the
    // row before.
    SetFlag(27, row.f27);
    SetFlag(19, row.f19);
    SetFlag(13, row.f13);
    const std::vector<script_kit::LogEntry> route = RouteOf("Befor_Town", row.number);
    const std::string where = std::to_string(row.number) + " with 27/19/13 = " + std::to_string(row.f27) +
                              std::to_string(row.f19) + std::to_string(row.f13);
    EXPECT_EQ(route.size(), row.count) << where << "\n" << FilingLog::Text(route);
    if (!row.route.empty()) EXPECT_TRUE(script_kit::Matches(route, script_kit::Vocabulary::Talk, row.route)) << where;
  }
}

}  // namespace
