// The music channel: every row of its state table, the countdowns, and the
// fade handed to the thread observer.
#include <functional>

#include "dx/dx8_sound/vornStaticSound8.h"
#include "sound_manager_fixture.h"

using sound_manager_test::SoundManagerTest;
using vornSDK::Sound::CSound8;
using vornSDK::VTL::smart_ptr;

namespace {

using Step = std::function<void(TSoundManager&)>;

// Leaves the manager as it was built, so the silent rows start with no sound held and a countdown
// of 0.
void Silent(TSoundManager&) {}
void PlayingField(TSoundManager& m) { m.SetSceneBgm("field.ogg"); }
// Handing over to the empty name starts the fade but keeps the sound. The state left behind is a
// held, playing sound with an empty current name, which sets the fading rows apart from the silent
// ones.
void FadingField(TSoundManager& m) {
  m.SetSceneBgm("field.ogg");
  m.HandOverBgm("");
}
// Leaves battle.ogg as the current name with a countdown of 200 and no sound held. The field music
// set first stays the base, which the row "pending battle, field music" returns to.
void PendingBattle(TSoundManager& m) {
  m.SetSceneBgm("field.ogg");
  m.PlayBattleBgm("battle.ogg");
}
// Leaves gameover00.ogg as the current name, a countdown of 100 and no sound held. Later battle or
// field music is expected to leave all three alone.
void GameOver(TSoundManager& m) {
  m.SetSceneBgm("field.ogg");
  m.PlayGameOverBgm();
}
// Ends only because Update lowers the countdown. At 0 it returns without a single Update, so it
// changes nothing in a state that has no countdown.
void RunCountdown(TSoundManager& m) {
  while (m.GetCountdown() > 0) m.Update();
}

// Every row gets a manager of its own, is brought into its starting state, and then has one
// operation applied. The checks compare the state after the operation with a snapshot taken just
// before it, so what the setup itself did is not counted.
TEST_F(SoundManagerTest, EachRowOfTheMusicTableGivesItsNextState) {
  struct Case {
    const char* row;
    Step from;
    Step operation;
    // Whether the manager holds a sound afterwards. This is separate from the current name: a
    // pending piece has a name but no sound, a fading one has a sound but no name.
    bool holds;
    const char* current;
    // Number of Update calls left before the pending music comes in; 0 when nothing is pending.
    uint16_t countdown;
    // Fades started by the operation alone. The one that FadingField, PendingBattle or GameOver
    // starts while setting up is subtracted.
    size_t newFades;
    // Two empty holders also count as the same sound, so "silent, hand over" and "pending X, hand
    // over" expect true here although nothing is held.
    bool sameSound;  // the sound held before is still the one held
  };
  // X is the music asked for and Y a different one. A name equal to the current one starts no
  // fade: while fading the current name is empty, so handing over "" expects 0 new fades and
  // handing over boss.ogg expects 1. A fade is also expected only where a sound is held, so
  // "pending, game over" has 0 and "playing, game over" has 1.
  const Case cases[] = {
      {"silent, scene music X", Silent, [](TSoundManager& m) { m.SetSceneBgm("boss.ogg"); }, true, "boss.ogg", 0, 0, false},
      {"playing Y, scene music X", PlayingField, [](TSoundManager& m) { m.SetSceneBgm("boss.ogg"); }, true, "boss.ogg", 0, 0, false},
      {"fading, scene music X", FadingField, [](TSoundManager& m) { m.SetSceneBgm("boss.ogg"); }, true, "boss.ogg", 0, 0, false},
      {"playing X, scene music empty", PlayingField, [](TSoundManager& m) { m.SetSceneBgm(""); }, false, "", 0, 0, false},
      {"playing X, scene music X", PlayingField, [](TSoundManager& m) { m.SetSceneBgm("field.ogg"); }, true, "field.ogg", 0, 0, true},
      {"pending X, scene music X", PendingBattle, [](TSoundManager& m) { m.SetSceneBgm("battle.ogg"); }, false, "battle.ogg", 200, 0, true},
      {"pending Y, scene music X", PendingBattle, [](TSoundManager& m) { m.SetSceneBgm("boss.ogg"); }, true, "boss.ogg", 200, 0, false},
      {"playing X, hand over X", PlayingField, [](TSoundManager& m) { m.HandOverBgm("field.ogg"); }, true, "field.ogg", 0, 0, true},
      {"playing X, hand over Y", PlayingField, [](TSoundManager& m) { m.HandOverBgm("boss.ogg"); }, true, "", 0, 1, true},
      {"pending X, hand over", PendingBattle, [](TSoundManager& m) { m.HandOverBgm("battle.ogg"); }, false, "", 0, 0, true},
      {"silent, hand over", Silent, [](TSoundManager& m) { m.HandOverBgm("field.ogg"); }, false, "", 0, 0, true},
      {"fading, hand over empty", FadingField, [](TSoundManager& m) { m.HandOverBgm(""); }, true, "", 0, 0, true},
      {"fading, hand over X", FadingField, [](TSoundManager& m) { m.HandOverBgm("boss.ogg"); }, true, "", 0, 1, true},
      {"playing, game over", PlayingField, [](TSoundManager& m) { m.PlayGameOverBgm(); }, false, "gameover00.ogg", 100, 1, false},
      {"pending, game over", PendingBattle, [](TSoundManager& m) { m.PlayGameOverBgm(); }, false, "gameover00.ogg", 100, 0, true},
      {"playing, battle X", PlayingField, [](TSoundManager& m) { m.PlayBattleBgm("battle.ogg"); }, false, "battle.ogg", 200, 1, false},
      {"game over, battle X", GameOver, [](TSoundManager& m) { m.PlayBattleBgm("battle.ogg"); }, false, "gameover00.ogg", 100, 0, true},
      {"playing X, battle X", PlayingField, [](TSoundManager& m) { m.PlayBattleBgm("field.ogg"); }, true, "field.ogg", 0, 0, true},
      {"playing, battle empty", PlayingField, [](TSoundManager& m) { m.PlayBattleBgm(""); }, true, "field.ogg", 0, 0, true},
      {"pending battle, field music", PendingBattle, [](TSoundManager& m) { m.PlayFieldBgm(); }, false, "field.ogg", 200, 0, true},
      {"playing base, field music", PlayingField, [](TSoundManager& m) { m.PlayFieldBgm(); }, true, "field.ogg", 0, 0, true},
      {"game over, field music", GameOver, [](TSoundManager& m) { m.PlayFieldBgm(); }, false, "gameover00.ogg", 100, 0, true},
      {"pending X, countdown ends", PendingBattle, RunCountdown, true, "battle.ogg", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The manager is shared and outlives a loop pass. Without the release a row would start from
    // the state the previous row left.
    TSoundManager::Release();
    TSoundManager& manager = BuildStandard();
    c.from(manager);
    // This share keeps the old sound alive through the operation. A replacement therefore cannot
    // be created at the same address, which makes the pointer comparison below reliable.
    const smart_ptr<CSound8> before = manager.GetMusic();
    // Taken after the setup step, because FadingField, for example, has already put one fade on
    // the observer.
    const size_t fades = world.Observer().Fades().size();
    c.operation(manager);
    EXPECT_EQ(static_cast<bool>(manager.GetMusic()), c.holds);
    EXPECT_EQ(manager.GetCurrentBgm(), c.current);
    EXPECT_EQ(manager.GetCountdown(), c.countdown);
    EXPECT_EQ(world.Observer().Fades().size() - fades, c.newFades);
    EXPECT_EQ(manager.GetMusic().get() == before.get(), c.sameSound);
    // Only a sound the operation brought in has to prove that it was started. Checking holds first
    // also keeps the call off an empty holder.
    if (c.holds && !c.sameSound) {
      EXPECT_TRUE(manager.GetMusic()->IsPlaying());
    }
  }
}

// Game over blocks battle and field music but not the scene's choice: the base follows SetSceneBgm
// even then, and an empty name clears it.
TEST_F(SoundManagerTest, SceneMusicBecomesTheBaseWhateverTheState) {
  TSoundManager& manager = BuildStandard();
  GameOver(manager);
  manager.SetSceneBgm("boss.ogg");
  EXPECT_EQ(manager.GetBaseBgm(), "boss.ogg");
  manager.SetSceneBgm("");
  EXPECT_EQ(manager.GetBaseBgm(), "");
}

// Covers which request wins when several fall into one countdown. Among battle pieces the later
// one wins and the wait begins again; once game over is pending, a battle piece is ignored.
TEST_F(SoundManagerTest, ASecondBattleMusicWithinTheCountdownWinsAndRestartsIt) {
  TSoundManager& manager = BuildStandard();
  PlayingField(manager);
  manager.PlayBattleBgm("battle.ogg");
  // Uses up 150 of the 200 steps. Had the second request kept the old countdown, only 50 would
  // remain and the check for 200 would fail.
  for (int i = 0; i < 150; ++i) manager.Update();
  manager.PlayBattleBgm("boss.ogg");
  EXPECT_EQ(manager.GetCurrentBgm(), "boss.ogg");
  EXPECT_EQ(manager.GetCountdown(), 200);
  // 199 of the 200 steps leave one, so no sound may be held yet; the single Update after the check
  // brings the music in.
  for (int i = 0; i < 199; ++i) manager.Update();
  EXPECT_FALSE(manager.GetMusic());
  manager.Update();
  ASSERT_TRUE(manager.GetMusic());
  EXPECT_TRUE(manager.GetMusic()->IsPlaying());
  // After the hero's death no battle music comes in.
  manager.PlayGameOverBgm();
  // Must change neither the name nor the countdown. With the game over countdown of 100 untouched,
  // 99 updates still give no sound and the hundredth does; a restart at 200 would fail the last
  // check.
  manager.PlayBattleBgm("battle.ogg");
  EXPECT_EQ(manager.GetCurrentBgm(), "gameover00.ogg");
  for (int i = 0; i < 99; ++i) manager.Update();
  EXPECT_FALSE(manager.GetMusic());
  manager.Update();
  EXPECT_TRUE(manager.GetMusic());
}

// Scene music does not cancel a running countdown. It plays at once, and when the countdown runs
// out the current piece is loaded again, so a second sound object replaces the first.
TEST_F(SoundManagerTest, SceneMusicDuringACountdownPlaysNowAndStartsOverWhenItEnds) {
  TSoundManager& manager = BuildStandard();
  PendingBattle(manager);
  manager.SetSceneBgm("boss.ogg");
  // Held to the end of the test, so the sound created later cannot reuse its address and the
  // comparison of the two pointers means something.
  const smart_ptr<CSound8> first = manager.GetMusic();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsPlaying());
  RunCountdown(manager);
  const smart_ptr<CSound8> again = manager.GetMusic();
  ASSERT_TRUE(again);
  EXPECT_NE(again.get(), first.get());
  EXPECT_EQ(manager.GetCurrentBgm(), "boss.ogg");
}

// Looks at the fade as the observer received it, without running it. A hundred steps with a period
// of 100 make up the ten seconds of the game's own fades, and -10000 is DirectSound's lowest
// volume.
TEST_F(SoundManagerTest, AFadeIsAHundredStepsToTheMinimumOnTheObserver) {
  TSoundManager& manager = BuildStandard();
  PlayingField(manager);
  manager.HandOverBgm("");
  const auto fades = world.Observer().Fades();
  // Stops the test here when no fade was handed over, since the lines below index the first entry.
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].steps, 100);
  EXPECT_EQ(fades[0].period, 100u);
  EXPECT_EQ(fades[0].endVolume, -10000);
  // The music goes on, unheard, until its holder lets it go.
  EXPECT_TRUE(manager.GetMusic()->IsPlaying());
}

// The setting is a percentage turned into a volume in steps of 100: (37 - 100) * 100 = -6300. It
// shows up as the sound's upper limit.
TEST_F(SoundManagerTest, MusicPlaysRepeatingAtTheMusicLevel) {
  BgmVolume = 37;
  TSoundManager& manager = BuildStandard();
  PlayingField(manager);
  EXPECT_TRUE(manager.GetMusic()->IsLooping());
  EXPECT_EQ(manager.GetMusic()->GetMaxVolume(), -6300);
}

// Separates the two reasons for streaming. field.ogg is short but has a "_field.ogg" beside it,
// big.ogg has no intro but is over the limit, and boss.ogg has neither and must be held whole.
TEST_F(SoundManagerTest, MusicWithAnIntroPartOrOverTheLimitStreams) {
  // 300000 samples of 16 bits give 600000 bytes of data before the wave header is added. The size
  // is what counts here, not how the samples sound.
  std::vector<int16_t> long_(300000);
  for (size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<int16_t>(i * 37);
  const vorn_tools::Bytes big = vorn_tools::MakePcmWave(1, 22050, 16, vorn_tools::Pcm16Bytes(long_));
  // Guards the fixture itself: if StaticLimit were raised above this size, the big.ogg case would
  // no longer test the limit, and this line says so first.
  ASSERT_GT(big.size(), TSoundManager::StaticLimit);
  TSoundManager& manager =
      Build(sound_manager_test::Join({sound_manager_test::EffectFiles(), sound_manager_test::MusicFiles(),
                                      sound_manager_test::Tables({}, {}),
                                      {{"_field.ogg", vorn_test::ShortOgg()}, {"big.ogg", big}}}));
  struct Case {
    const char* name;
    bool streamed;
  };
  for (const Case& c : {Case{"field.ogg", true}, Case{"big.ogg", true}, Case{"boss.ogg", false}}) {
    SCOPED_TRACE(c.name);
    manager.SetSceneBgm(c.name);
    // Tells the two kinds apart by the static type alone: whatever is not a CStaticSound8 counts
    // as streamed.
    const bool streamed = dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetMusic().get()) == nullptr;
    EXPECT_EQ(streamed, c.streamed);
  }
}

}  // namespace
