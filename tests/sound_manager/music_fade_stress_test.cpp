// The music sound is shared by the manager's holder (main thread) and each
// fader's holder (dropped on the observer's thread), each under its own lock:
// switching and fading the music while faders end must not race.
#include "sound_manager_fixture.h"

using sound_manager_test::SoundManagerTest;

namespace {

TEST_F(SoundManagerTest, MusicSwitchedAndFadedWhileFadersEnd) {
  // Small plain waves: the rounds switch music, they do not decode it.
  const vorn_tools::Bytes tone = vorn_test::FlatWave(64);
  TSoundManager& manager = Build(sound_manager_test::Join(
      {sound_manager_test::EffectFiles(1, 2), sound_manager_test::Tables({}, {}),
       {{"field.ogg", tone}, {"boss.ogg", tone}, {"battle.ogg", tone}}}));
  const char* names[] = {"field.ogg", "boss.ogg", "battle.ogg"};
  for (int round = 0; round < 600; ++round) {
    manager.SetSceneBgm(names[round % 3]);
    // Short fades, so that faders end (and drop their share) while the main
    // thread goes on replacing the music.
    manager.FadeOutBgm(true, round % 2 == 0, 2 + round % 7, 1);
    // The game's own fades last ten seconds: they end with the observer.
    if (round % 100 == 0) manager.HandOverBgm("");
    if (round % 120 == 0) {
      manager.PlayBattleBgm(names[(round + 1) % 3]);
      manager.Update();
    }
    if (round % 2 == 0) Sleep(1);
  }
  manager.SetSceneBgm("");
  EXPECT_FALSE(manager.GetMusic());
  EXPECT_LT(world.Observer().GetObservedCount(), vornSDK::Thread::CThreadObserver::MaxObserved());
}

}  // namespace
