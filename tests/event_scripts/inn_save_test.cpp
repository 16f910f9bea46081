// The inn's rest and the save point's save in tk00 on the sample town: the
// town's objects start them with the check button, and the player answers
// the question with the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using Bytes = std::vector<char>;

// ScriptButtons gets these masks with a 0 after each press, so two presses in a row, such as Down
// and then Confirm, stay separate.
constexpr uint32_t Confirm = 0x10, Down = 0x02, Check = 0x80;

// What the player saw and heard while an event ran.
struct Seen {
  // A set, because a notice that stays on the banner is read again on every frame; a count of 1
  // therefore means shown at all, not shown once.
  std::set<std::string> notices;
  // Keeps repeats and the order of the frames; the tests only ask whether a number occurs.
  std::vector<uint32_t> sounds;
  // Stays false when the frames ran out or the game stopped first, which is how callers tell a
  // hung event from a finished one.
  bool ended = false;
};

bool Requested(const Seen& seen, uint32_t se) {
  return std::find(seen.sounds.begin(), seen.sounds.end(), se) != seen.sounds.end();
}

// Frames until the event has ended (or `frames` ran), keeping the notices
// the banner showed and the sounds asked for.
void RunEvent(HeadlessGame& game, Seen& seen, int frames = 400) {
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  for (int frame = 0; frame < frames && game.IsRunning(); ++frame) {
    // Cleared before the step so that the list read after it holds this frame's requests alone;
    // otherwise earlier sounds would be added again on each frame.
    GetSoundManager()->ClearRequestedSe();
    game.Step();
    const auto& asked = GetSoundManager()->GetRequestedSe();
    seen.sounds.insert(seen.sounds.end(), asked.begin(), asked.end());
    if (!banner.GetCurrentText().empty()) seen.notices.insert(banner.GetCurrentText());
    // Waiting notices count as well, since the event can end before the banner has come to show
    // them.
    for (const std::string& text : banner.GetWaiting()) seen.notices.insert(text);
    // Checked only after the frame's sounds and notices are kept, so those of the event's last
    // frame are not lost.
    if (!GetEventManager()->IsEventRunning()) {
      seen.ended = true;
      return;
    }
  }
}

// Starts the script and answers its question once the cursor stands: yes is
// a confirm, no a press down, then a confirm.
Seen Answer(HeadlessGame& game, const char* script, bool yes) {
  // Cleared first so that the expectation below can only be met by the start of the event itself.
  GetMessageWindow()->drawOrderFlag = false;
  GetEventManager()->StartEvent(script, "");
  EXPECT_TRUE(GetMessageWindow()->drawOrderFlag) << script << ": the window goes beneath the interface at once";
  Seen seen;
  // The presses are scripted only after the cursor is shown, so that they answer the question and
  // not the text before it. The limit of 200 frames turns a missing question into a failure
  // instead of an endless loop.
  for (int frame = 0; frame < 200 && !GetMessageWindow()->cursorShown; ++frame) game.Step();
  EXPECT_TRUE(GetMessageWindow()->cursorShown) << script << ": no question";
  game.ScriptButtons(yes ? std::vector<uint32_t>{Confirm, 0} : std::vector<uint32_t>{Down, 0, Confirm, 0});
  RunEvent(game, seen);
  EXPECT_TRUE(seen.ended) << script;
  return seen;
}

THeroStatus& Hero() { return *GetStatusManager()->GetHeroStatus(); }

// Steps until no event runs (or the frames ran out).
void Settle(HeadlessGame& game, int frames = 200) {
  // Waits on IsBusy, while RunEvent stops on IsEventRunning. Called between cases so that the next
  // check button does not meet the event before it.
  for (int frame = 0; frame < frames && GetEventManager()->IsBusy(); ++frame) game.Step();
}

TEST(InnAndSavePoint, TheTownsObjectsAskTheirQuestionOrOpenTheBookOnTheCheckButton) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  // The book must be the last row: its case leaves the loop with the book's screen still in front
  // of the town.
  const struct {
    uint32_t object;
    const char* question;  // null: the monster book, which asks nothing
  } cases[] = {{104, "セーブしますか？"}, {105, "休みますか？"}, {106, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    Settle(game);
    ASSERT_TRUE(GetEventManager()->HasEventObject(c.object));
    const D3DXVECTOR3 at = GetEventManager()->GetEventObject(c.object)->GetFrame()->GetPosition();
    // One unit beside the object along x, taken from the object's own position so that the test
    // does not depend on the town's layout.
    game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x + 1.0f, at.y, at.z});
    // Frames without a button come first, to show that standing near the object starts nothing by
    // itself.
    game.Step(2);
    EXPECT_FALSE(GetEventManager()->IsEventRunning()) << "not before the button";
    game.ScriptButtons({Check, 0});
    game.Step(2);
    ASSERT_TRUE(GetEventManager()->IsEventRunning());
    if (c.question == nullptr) {
      // The book's screen goes in front of the town, after the darkening.
      for (int frame = 0; frame < 100 && game.FrontLoop<TEnemyBookLoop>() == nullptr; ++frame) game.Step();
      EXPECT_NE(game.FrontLoop<TEnemyBookLoop>(), nullptr) << game.Log();
      break;
    }
    // The questions are answered no.
    for (int frame = 0; frame < 200 && !GetMessageWindow()->cursorShown; ++frame) game.Step();
    EXPECT_EQ(GetMessageWindow()->lines[0], c.question);
    // Down moves the cursor from yes to no before the confirm, so the inn and the save point are
    // both declined and the town stays in front for the next case.
    game.ScriptButtons({Down, 0, Confirm, 0});
    Seen seen;
    RunEvent(game, seen);
    EXPECT_TRUE(seen.ended);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(InnAndSavePoint, YesRestsTheNightNoChangesNothing) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    HeadlessGame game;
    ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
    // One hit point, day 4, a set dungeon flag and an advanced clock all differ from what a rest
    // leaves behind, so each change, or its absence after a no, can be seen.
    Hero().SetHp(1);
    DayCounter = 4;
    GetEventManager()->SetDungeonFlag(3, 1);
    for (int i = 0; i < 10; ++i) AdvanceFieldClock();
    const uint32_t clock = GetFieldClock();
    // With a clock still at 0, the reset to 0 after a yes would prove nothing.
    ASSERT_NE(clock, 0u);

    const Seen seen = Answer(game, "Inn", yes);
    EXPECT_EQ(Hero().GetHp(), yes ? Hero().GetMaxHp() : 1u);
    EXPECT_EQ(DayCounter, yes ? 5u : 4u);
    EXPECT_EQ(GetFieldClock(), yes ? 0u : clock);
    EXPECT_EQ(GetEventManager()->GetDungeonFlag(3), yes ? 0 : 1);
    EXPECT_EQ(Requested(seen, 100), yes) << "the night's sound";
    // Holds for both answers: whatever the night darkened is bright again once the event has
    // ended.
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "the screen is back";
    EXPECT_EQ(GetMessageWindow()->windowOpacity, 0.0f);
    EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, field_steps::TownMap);
    EXPECT_EQ(game.Close(), 0);
  }
}

TEST(InnAndSavePoint, TheRestLeadsIntoEachDreamOnceAtItsStoryPoint) {
  // The rows show the order of the choice. Flag 1 at 1 leads to dream_00 until flag 200 marks it
  // seen, even when flag 5 is set too. With flag 5 at 1, dream_01 follows when flag 200 is 1 or
  // flag 1 is 2, until flag 201 is set. With both seen, the night is an ordinary one.
  const struct {
    uint16_t flag1, flag5, seen200, seen201;
    const char* map;  // null: an ordinary night in the town
    uint32_t seenFlag;
  } cases[] = {
      {1, 0, 0, 0, "dream_00.bmap", 200}, {2, 1, 0, 0, "dream_01.bmap", 201}, {1, 1, 0, 0, "dream_00.bmap", 200},
      {1, 1, 1, 0, "dream_01.bmap", 201}, {1, 1, 1, 1, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map != nullptr ? c.map : "ordinary");
    HeadlessGame game;
    ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
    TEventManager& events = *GetEventManager();
    events.SetGlobalFlag(1, c.flag1);
    events.SetGlobalFlag(5, c.flag5);
    events.SetGlobalFlag(200, c.seen200);
    events.SetGlobalFlag(201, c.seen201);
    Hero().SetHp(1);
    const Seen seen = Answer(game, "Inn", true);
    EXPECT_EQ(Hero().GetHp(), Hero().GetMaxHp()) << "rested first";
    // One night is counted whether or not it leads into a dream.
    EXPECT_EQ(DayCounter, 1u);
    if (c.map == nullptr) {
      EXPECT_TRUE(Requested(seen, 100));
      EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, field_steps::TownMap);
      EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
      continue;
    }
    // RunEvent returns on the frame the event ends; these steps give the change of map time to
    // finish before the front loop and the field are read.
    game.Step(3);
    ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
    EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, c.map);
    // The night itself marks the dream as seen, which keeps the next rest from choosing it again.
    EXPECT_EQ(GetEventManager()->GetGlobalFlag(c.seenFlag), 1);
    EXPECT_FALSE(Requested(seen, 100)) << "a dream has no night's sound";
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the dream lifts the screen itself";
    EXPECT_EQ(game.Close(), 0);
  }
}

// A file that cannot be opened gives an empty result instead of an error, so the caller checks
// that the old save is not empty before comparing with it.
Bytes Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(InnAndSavePoint, TheSavePointSavesOrShowsTheFailureAndKeepsTheOldSave) {
  // The read-only file: none, the save (it cannot be replaced) or its backup
  // (it cannot be made). Global flag 7 (which gates the town's talks)
  // changes nothing here.
  const struct {
    // Names the file in the save folder to lock for the case; null locks nothing.
    const char* readOnly;
    bool yes;
    uint16_t flag7;
    // Null means that no backup notice is checked, not that none may appear.
    const char* backupNotice;
  } cases[] = {{nullptr, true, 0, nullptr},
               {"save00.dat", true, 0, nullptr},
               {"save00.dat.bak", true, 0, "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙの生成に失敗"},
               {nullptr, false, 0, nullptr},
               {nullptr, true, 1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.readOnly ? c.readOnly : "nothing") + " read-only, " + (c.yes ? "yes" : "no") +
                 ", flag 7 = " + std::to_string(c.flag7));
    HeadlessGame game;
    ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
    GetEventManager()->SetGlobalFlag(7, c.flag7);
    const std::filesystem::path save = game.GameFolder() / "save" / "save00.dat";
    // The old save (made twice, so that its backup exists): the game as it
    // was on day 7.
    DayCounter = 7;
    SaveGame();
    SaveGame();
    const Bytes old = Read(save);
    ASSERT_FALSE(old.empty());
    const std::filesystem::path locked = c.readOnly ? save.parent_path() / c.readOnly : std::filesystem::path();
    if (c.readOnly) {
      // Only the owner's write permission is removed; the file stays readable, so the old save can
      // still be compared.
      std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    }
    // A day other than the old save's 7 makes a newly written save differ from it, and lets the
    // load below tell the two apart.
    DayCounter = 8;

    const Seen seen = Answer(game, "SavePoint", c.yes);
    if (c.readOnly) {
      // Given back before the checks, so that the lock lasts no longer than the event.
      std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
    const bool failed = c.yes && c.readOnly;
    const bool saved = c.yes && !c.readOnly;
    // Compares every byte: after a no or a failure the file must equal the old save exactly, so a
    // half-written one would show here.
    EXPECT_EQ(Read(save) != old, saved) << "the save written, or the old one whole";
    EXPECT_EQ(seen.notices.count("セーブ出来ませんでした"), failed ? 1u : 0u);
    if (c.backupNotice != nullptr) {
      EXPECT_EQ(seen.notices.count(c.backupNotice), 1u);
    }
    EXPECT_EQ(Requested(seen, 27), c.yes) << "the save's sound, also after a failure";
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "the screen is back";
    if (saved) {
      // Set to 0 so that the 8 expected below can only come from the loaded file.
      DayCounter = 0;
      ASSERT_TRUE(LoadGame());
      EXPECT_EQ(DayCounter, 8u) << "the saved day";
    }
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
