// The map-change scripts: the equipment check, the argument fields, and the
// queued change as the loops see it, frame by frame.
#include <gmock/gmock.h>

#include "Event/niseScript/niseScript.h"
#include "Global/GameServices.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "character_fixture.h"
#include "command_fixture.h"
#include "support/exception_text.h"

namespace command_test {
namespace {

// What a script left behind: its scene requests in order, without the frames that asked for none,
// then the fade level (0 is clear, 1 is fully faded out) and the field's stop flag.
struct Outcome {
  std::vector<SceneRequest> requests;
  float fadeAtEnd;
  uint8_t stopAtEnd;
};

class MapChangeTest : public CommandTest {
 protected:
  void TearDown() override {
    GameServices = {};
    CommandTest::TearDown();
  }
  // Equips a new item of the given kind. Kind 8 is the weapon and 16 the ring in these tests, and
  // they get different ids so that filing one record does not disturb the other.
  static void Wear(uint32_t kind) {
    TItemRecord record;
    record.itemId = kind == 8 ? 1 : 2001;
    record.kind = kind;
    GetItemManager()->FileRecord(record);
    GetItemManager()->SetEquipped(kind, 0, GetItemManager()->CreateItem(record.itemId));
  }
  // Runs the script as an event to its end (at most 200 frames).
  Outcome Run(void (*script)(uint32_t, std::string), const std::string& argument) {
    // The script only files its commands, so it has to be called before BeginEvent starts them.
    script(0, argument);
    GetEventManager()->BeginEvent();
    Outcome outcome;
    for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) {
      const SceneRequest request = event_test::RunFrame(trace);
      if (request.code != SceneNone) outcome.requests.push_back(request);
    }
    outcome.fadeAtEnd = GetInterfaceManager()->fadeLevel;
    outcome.stopAtEnd = FieldStopFlag;
    return outcome;
  }
};

TEST_F(MapChangeTest, ArgumentFieldsRepeatWhenMissing) {
  // Both pieces are needed to pass the equipment check, without which no case would reach a scene
  // request.
  Wear(8);
  Wear(16);
  // A missing field repeats the one before it. "12m" serves as map and entry, and converts to 12,
  // while "m:NotFade" uses its second field both as the entry, 0 for want of digits, and as the
  // word that stops the fade-in. That word must match in full and in case. Conversion skips
  // leading spaces, stops at the first character that is no digit, and wraps -1 to 0xffffffff.
  const struct {
    const char* argument;
    const char* map;
    uint32_t entry;
    bool fadesIn;
  } cases[] = {
      {"dun01_01_00.bmap:3", "dun01_01_00.bmap", 3, true},
      {"dun01_01_00.bmap", "dun01_01_00.bmap", 0, true},
      {"m:NotFade", "m", 0, false},
      {"m:2:notfade", "m", 2, true},
      {"m:2:NotFade2", "m", 2, true},
      {"12m", "12m", 12, true},
      {"m:4294967295", "m", 0xffffffffu, true},
      {"m:-1", "m", 0xffffffffu, true},
      {"m:  12ab", "m", 12, true},
      {"", "", 0, true},
  };
  for (const auto& c : cases) {
    // A NotFade case ends with the level at 1, which must not carry over into the next case.
    GetInterfaceManager()->fadeLevel = 0.0f;
    const Outcome outcome = Run(niseScript::MapChange, c.argument);
    ASSERT_EQ(outcome.requests.size(), 2u) << c.argument;
    EXPECT_EQ(outcome.requests[0].code, SceneLeaveField);
    EXPECT_EQ(outcome.requests[1].code, SceneDungeon);
    EXPECT_EQ(outcome.requests[1].mapName, c.map) << c.argument;
    EXPECT_EQ(outcome.requests[1].entry, c.entry) << c.argument;
    EXPECT_EQ(outcome.fadeAtEnd, c.fadesIn ? 0.0f : 1.0f) << c.argument;
    EXPECT_EQ(outcome.stopAtEnd, 0) << c.argument;
  }
}

TEST_F(MapChangeTest, StopsTheFieldAtOnceAndHandsOverAfterTheFade) {
  Wear(8);
  Wear(16);
  niseScript::MapChange(0, "m:1");
  EXPECT_EQ(FieldStopFlag, 1) << "before anything runs";
  GetEventManager()->BeginEvent();
  // 0 means that no request has been seen, which is why frames count from 1 here. It also ends the
  // loop at the first request.
  uint32_t handOver = 0;
  for (uint32_t frame = 1; frame <= 30 && handOver == 0; ++frame) {
    if (event_test::RunFrame(trace).code == SceneLeaveField) handOver = frame;
  }
  EXPECT_EQ(handOver, 22u) << "a frame to dispatch, the music, twenty of fade-out, then the request";
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f);
}

TEST_F(MapChangeTest, WithoutWeaponOrRingTheHeroIsToldAndNothingChanges) {
  const struct {
    bool weapon;
    bool ring;
    const char* text;
  } cases[] = {{false, false, "武器を装備してください。"}, {false, true, "武器を装備してください。"},
               {true, false, "指輪を装備してください。"}};
  // The weapon is checked first, so a hero who lacks both is told only about the weapon. Equipment
  // stays on between rounds and is therefore taken off at the start of each.
  for (const auto& c : cases) {
    GetItemManager()->SetEquipped(8, 0, {});
    GetItemManager()->SetEquipped(16, 0, {});
    if (c.weapon) Wear(8);
    if (c.ring) Wear(16);
    vornSDK::DX8::CMesh8 mesh = character_test::MotionMesh({5, 5});
    smart_ptr<TCharacter> hero = character_test::MakeCharacter(scene, {0, 0, 0}, 0.5f, TCharacter::RankCharacter, &mesh);
    // Begins in a motion other than 0, so that the change to standing can be seen.
    hero->GetMainMesh()->motion = 1;
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero.get())));
    // Nothing presses the confirm button, so the text is still in the window when Run returns.
    const Outcome outcome = Run(niseScript::MapChange, "m:1");
    EXPECT_EQ(hero->GetMainMesh()->motion, 0u) << "the hero stands while told";
    EXPECT_TRUE(outcome.requests.empty());
    EXPECT_EQ(outcome.stopAtEnd, 0);
    EXPECT_THAT(Window().lines[0], testing::HasSubstr(c.text)) << "waiting for the confirm button";
    // The event object was made from a plain pointer to the hero, so the manager is released
    // before the hero and his mesh go at the end of the round. The new manager then needs the
    // scene again.
    ReleaseEventManager();
    ReleaseMessageWindow();
    GetEventManager()->SetScene(scene);
  }
}

TEST_F(MapChangeTest, LoadChangeLoadsBetweenTheTwoRequests) {
  static std::vector<std::string> order;
  order.clear();
  GameServices.loadGame = [] {
    order.push_back("load");
    GetEventManager()->Reset();
    return true;
  };
  // No equipment is put on in this test, and both requests still come, so this script does not
  // depend on the check that MapChange makes.
  const Outcome outcome = Run(niseScript::LoadChange, "hus00f_07_00.bmap:4:9");
  ASSERT_EQ(outcome.requests.size(), 2u);
  EXPECT_EQ(outcome.requests[1].code, SceneTown);
  EXPECT_EQ(outcome.requests[1].mapName, "hus00f_07_00.bmap");
  EXPECT_EQ(outcome.requests[1].entry, 4u) << "the remainder converts up to the second colon";
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(outcome.fadeAtEnd, 0.0f);
  EXPECT_EQ(outcome.stopAtEnd, 0);
  GameServices.loadGame = [] { return false; };
  niseScript::LoadChange(0, "town.bmap");
  GetEventManager()->BeginEvent();
  // The loop goes on while ExceptionText returns these same words, its answer when nothing is
  // thrown, so the two texts must agree. The 40 frames leave room for the fade-out before the
  // load.
  std::string raised = "no exception";
  for (int frame = 0; frame < 40 && raised == "no exception"; ++frame) {
    raised = vorn_test::ExceptionText([&] { event_test::RunFrame(trace); });
  }
  EXPECT_THAT(raised, testing::HasSubstr("Loadに失敗しました"));
}

}  // namespace
}  // namespace command_test
