// The tremor and the demon's scenes played frame by frame in tk00: the
// tremor's rumbles against its two shakes and the floor above coming clear;
// the demon's waking glow, the noise in the music's place, the slow
// brightening and its showing with the roar; its retreat: the motions between the hero's lines, the white flash
// under nine shakes, the view drawing back while he wonders and the dark of
// the tavern.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Sound/TSoundManager.h"
#include "support/game/requested_sounds.h"
#include "support/script/script_kit.h"
#include "tower_maps.h"

namespace {

using script_kit::FilingLog;
using script_kit::LogEntry;
using tower::Done;
using tower::Entry;
using tower::FirstOf;
using tower::MotionOf;
using tower::On;
using tower::Started;
using tower::Typing;
using vorn_test::HeadlessGame;

// The demon's shakes carry this number as their last argument, as in
// TShakeCameraCommand(0.4,60,32), while the tremor's two shakes carry 0 there.
constexpr uint32_t QuakeSound = 32;
// The command texts looked up below spell this number out, as in TShowEventObjectCommand(50001,0),
// so both must change together.
constexpr uint32_t Demon = 50001;
// The same value as the 16777215 in the white TScreenColorCommand.
constexpr uint32_t White = 0xFFFFFF;

// The first frame a condition held (-1 while it has not).
struct Moment {
  int frame = -1;
  // Keeps the first frame and ignores later ones: See(false, 4), See(true, 5), See(true, 6) leaves
  // 5. It is meant to be called on every frame played.
  void See(bool holds, int now) {
    if (frame < 0 && holds) frame = now;
  }
  // Frame 0 is a valid moment, so the test is for 0 or more.
  bool Seen() const { return frame >= 0; }
};

// The script called on its map (entered as the test asks), its arrival's own
// event dropped, the call's event begun.
void Stage(FilingLog& log, const char* script) {
  // The arrival's event has to go before the call, or it would play along with the script under
  // test.
  tower::DropEvent();
  // Sounds asked for on arrival are thrown away, so that the counts hold only the script's own.
  vorn_test::TakeRequestedSe();
  // The call files the script's commands in the log before a frame is played. The tests rely on
  // this: they look their entries up right after Stage and keep pointers to them while the scene
  // plays.
  log.Call(script);
  GetEventManager()->BeginEvent();
}

// How many of the sound effect the frame asked for.
size_t Asked(uint32_t soundEffect) {
  size_t count = 0;
  // Taking the sounds empties the list, other effects included, so this may be called only once a
  // frame; a second call would find none.
  for (const uint32_t asked : vorn_test::TakeRequestedSe()) count += asked == soundEffect ? 1 : 0;
  return count;
}

// The colour of the screen's cover as the last frame drew it (-1 uncovered).
int64_t CoverColour(const HeadlessGame& game) {
  // No colour masked to 24 bits can be negative, so -1 is free to mean uncovered.
  int64_t colour = -1;
  for (const vorn_test::SpriteDraw& sprite : game.Sprites()) {
    // A sprite over the whole 640 by 480 screen counts as the cover. The last one drawn wins, as
    // it lies on top, and the mask drops its alpha.
    if (sprite.x == 0 && sprite.y == 0 && sprite.width == 640 && sprite.height == 480) colour = sprite.color & 0xFFFFFF;
  }
  return colour;
}

// The script's commands are looked up first, then each frame played notes when they start and end,
// and the assertions compare those frame numbers. The callback returns true to go on, so play
// stops once the panel is in place, or at 1500 frames.
TEST(DemonScenes, TheTremorRumblesWithItsShakesGoesDarkUnderTheLongOneAndTheFloorAboveClearsBeforeItsPanel) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_02_00.bmap")) << game.Log();
  FilingLog log;
  Stage(log, "Event_04");
  const LogEntry* light = Entry(log, "TShakeCameraCommand(0.05,120,0)");
  const LogEntry* heavy = Entry(log, "TShakeCameraCommand(0.2,240,0)");
  const LogEntry* darken = Entry(log, "TScreenFadeCommand(0,1,0.05,1)");
  const LogEntry* cameraOff = FirstOf(log, "TEventCameraOffCommand");
  const LogEntry* stop = Entry(log, "TSetPauseCommand(1)");
  // Checked before playing, because the callback hands these pointers on in every frame.
  ASSERT_TRUE(light && heavy && darken && cameraOff && stop);
  std::vector<int> rumbles;
  Moment lightOn, heavyOn, heavyOver, dark, handedBack, stopped, above, clear, released, panel;
  tower::Play(game, 1500, [&](int frame) {
    // Pushes the frame once for each request, so two rumbles in one frame would show up as two
    // entries.
    for (size_t n = Asked(QuakeSound); n > 0; --n) rumbles.push_back(frame);
    lightOn.See(Started(light), frame);
    heavyOn.See(Started(heavy), frame);
    heavyOver.See(Done(heavy), frame);
    dark.See(Started(darken), frame);
    handedBack.See(Done(cameraOff), frame);
    stopped.See(Done(stop), frame);
    above.See(On("dun03_03_00.bmap"), frame);
    // The old map also has frames with a clear screen and a panel in place. Without this guard
    // they would be taken as the first moments, long before the floor above is reached.
    if (above.Seen()) {
      clear.See(GetInterfaceManager()->fadeLevel == 0.0f, frame);
      // Relies on the line before having noted the clear screen already, so both can fall in the
      // same frame.
      released.See(clear.Seen() && FieldStopFlag == 0, frame);
      panel.See(GetInterfaceManager()->statusPanel.y == 0.0f, frame);
    }
    return !panel.Seen();
  });
  ASSERT_EQ(rumbles.size(), 5u);
  // The command counts as started one frame before its sound is asked for, hence the + 1.
  EXPECT_EQ(rumbles[0], lightOn.frame + 1) << "with the light shake's first frame";
  EXPECT_EQ(rumbles[1], heavyOn.frame + 1) << "with the heavy one's";
  // The heavy shake has four rumbles, 40 frames apart; with the light shake's single one that
  // makes the five counted above.
  EXPECT_EQ(rumbles[2] - rumbles[1], 40);
  EXPECT_EQ(rumbles[3] - rumbles[1], 80);
  EXPECT_EQ(rumbles[4] - rumbles[1], 120);
  EXPECT_EQ(dark.frame - heavyOn.frame, 160) << "the picture darkens 160 frames into the heavy shake";
  // The 240 frames in the command and one more.
  EXPECT_EQ(heavyOver.frame - heavyOn.frame, 241) << "which goes on under the cover";
  EXPECT_GT(handedBack.frame, heavyOver.frame) << "the camera is handed back once the shake is over";
  EXPECT_GT(stopped.frame, handedBack.frame) << "and before the field stops";
  EXPECT_FALSE(GetEventManager()->IsEventCameraActive());
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_LE(clear.frame - above.frame, 20) << "clear within its 20-frame fade";
  // A release that was never seen would be -1 and make the next difference meaningless.
  EXPECT_GT(released.frame, 0);
  EXPECT_EQ(panel.frame - released.frame, 8) << "the panel slides in last";
  EXPECT_EQ(game.Close(), 0);
}

// Follows the waking scene from the dark to the end of the music. Order is checked by comparing
// first frames, while the glow's place, the demon's visibility and the music's name are read in
// the very frame that matters, since they change later in the scene.
TEST(DemonScenes, TheDemonsGlowPlaysOnceWhereItIsStillUnseenTheViewBrightensSlowlyAndItShowsWithTheShakeAndRoar) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap")) << game.Log();
  FilingLog log;
  Stage(log, "Event_06");
  TEventObject* demon = GetEventManager()->GetEventObject(Demon);
  D3DXVECTOR3 place;
  // Read before the scene plays, to be compared with the point where the glow appears.
  demon->GetFrame()->GetPositionRelativeTo(nullptr, place);
  const LogEntry* brighten = Entry(log, "TScreenFadeCommand(1,0,0.005,0)");
  const LogEntry* glide = Entry(log, "TMoveCameraCommand(61.965,2.153,-43.944,62.019,1.119,-40.781,240)");
  const LogEntry* noPlate = Entry(log, "TMessageWindowFadeCommand(1,1)");
  const LogEntry* roar = Entry(log, "TShakeCameraCommand(0.4,60,32)");
  const LogEntry* noise = Entry(log, "TPlaySoundFileCommand(\"noise07.ogg\")");
  const LogEntry* musicOut = FirstOf(log, "TFadeOutMusicCommand");
  // The roar: the first line of the window without its plate.
  const LogEntry* roarLine = nullptr;
  // Takes the first message filed after the window lost its plate; messages before it belong to
  // other lines. The null test is needed because the entries are asserted only after this loop.
  for (const LogEntry& entry : log.Entries()) {
    if (roarLine == nullptr && noPlate != nullptr && entry.n > noPlate->n && entry.className == "TMessageCommand") {
      roarLine = &entry;
    }
  }
  ASSERT_TRUE(brighten && glide && noPlate && roar && roarLine && noise && musicOut);
  // The dash means not read yet. An empty name cannot serve for that, as it is the result expected
  // once the music has faded.
  std::string musicWithTheNoise = "-", musicAfterTheRoar = "-";
  std::set<const THitEffect*> glows;
  bool glowSeenUnseen = false, glowAtItsPlace = false;
  Moment brightening, dimming, bright, glideOn, glideOver, windowOn, shaking, shown, roared, typed;
  tower::Play(game, 2000, [&](int frame) {
    for (const auto& running : GetEventManager()->GetEffectSet().GetRunningEffects()) {
      const auto* effect = dynamic_cast<const THitEffect*>(running.get());
      // Lets through only effect 596, and each instance once: insert reports false for one already
      // in the set. Visibility and place are therefore judged in the glow's first frame, and the
      // set's size tells how many glows there were.
      if (effect == nullptr || effect->GetEffectNo() != 596 || !glows.insert(effect).second) continue;
      glowSeenUnseen = !demon->IsVisible();
      const D3DXVECTOR3 at = effect->GetHitPoint();
      glowAtItsPlace = std::fabs(at.x - place.x) < 0.01f && std::fabs(at.z - place.z) < 0.01f;
    }
    brightening.See(Started(brighten), frame);
    // Waits for the brightening to start, so that an earlier level below 1 is not taken for its
    // first step. The next line waits for this one in the same way.
    dimming.See(brightening.Seen() && GetInterfaceManager()->fadeLevel < 1.0f, frame);
    bright.See(dimming.Seen() && GetInterfaceManager()->fadeLevel == 0.0f, frame);
    glideOn.See(Started(glide), frame);
    glideOver.See(Done(glide), frame);
    windowOn.See(Started(noPlate), frame);
    shaking.See(Started(roar), frame);
    shown.See(demon->IsVisible(), frame);
    roared.See(Asked(QuakeSound) > 0, frame);
    typed.See(Typing(roarLine) || Done(roarLine), frame);
    // Read once, in the first frame the noise command is done; later changes of music do not touch
    // it.
    if (musicWithTheNoise == "-" && Done(noise)) musicWithTheNoise = GetSoundManager()->GetCurrentBgm();
    if (Done(musicOut)) musicAfterTheRoar = GetSoundManager()->GetCurrentBgm();
    return !Done(musicOut);
  });
  EXPECT_EQ(glows.size(), 1u) << "the glow plays once";
  EXPECT_TRUE(glowSeenUnseen) << "while the demon is still hidden";
  EXPECT_TRUE(glowAtItsPlace);
  // From the first frame below 1 to the first at 0, both counted. Steps of 0.005 make 200, and the
  // count is one more.
  EXPECT_EQ(bright.frame - dimming.frame + 1, 201) << "the slow brightening";
  EXPECT_EQ(glideOver.frame - glideOn.frame, 240);
  EXPECT_EQ(windowOn.frame, glideOver.frame) << "the barrier passes as the glide ends";
  EXPECT_EQ(shown.frame, roared.frame) << "shown with the shake's sound";
  EXPECT_EQ(roared.frame, shaking.frame + 1) << "in the shake's first frame";
  EXPECT_EQ(MotionOf(Demon), 28u);
  EXPECT_EQ(musicWithTheNoise, "noise07.ogg") << "the noise takes the music's place";
  EXPECT_EQ(musicAfterTheRoar, "") << "and fades after the roar";
  // Play stopped at the music's fade, so what is left of the event is dropped before the game
  // closes.
  tower::DropEvent();
  EXPECT_EQ(game.Close(), 0);
}

// The glow's place in the event camera's picture as the last frame left it.
bool InThePicture(const D3DXVECTOR3& world) {
  D3DXVECTOR3 p;
  // The transform also divides by w, so the visible picture is x and y from -1 to 1 and z from 0
  // to 1. A point at x 1.2, for example, lies off the right edge.
  D3DXVec3TransformCoord(&p, &world, &GetCurrentCamera()->GetViewCamera()->GetViewProjectionMatrix());
  return p.x >= -1 && p.x <= 1 && p.y >= -1 && p.y <= 1 && p.z >= 0 && p.z <= 1;
}

// Counts three nested sets of frames: those of the glide, those among them with the screen more
// than half clear, and those of the latter with the glow running and in view. The last two counts
// must be equal, so a single frame without the glow fails the test.
TEST(DemonScenes, TheDemonsGlowShinesInThePictureWhileTheViewGlidesTowardItOutOfTheDark) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap")) << game.Log();
  FilingLog log;
  Stage(log, "Event_06");
  const LogEntry* glide = Entry(log, "TMoveCameraCommand(61.965,2.153,-43.944,62.019,1.119,-40.781,240)");
  ASSERT_NE(glide, nullptr);
  D3DXVECTOR3 place;
  GetEventManager()->GetEventObject(Demon)->GetFrame()->GetPositionRelativeTo(nullptr, place);
  // The pillar's middle.
  place.y += 1.0f;
  int gliding = 0, clear = 0, shining = 0;
  tower::Play(game, 2000, [&](int) {
    // Before the glide this returns true and play goes on; once the glide is done it returns false
    // and play ends. Only frames of the glide itself get past this line.
    if (!Started(glide) || Done(glide)) return !Done(glide);
    ++gliding;
    // The frames of the glide in which the screen is more than half clear.
    if (GetInterfaceManager()->fadeLevel >= 0.5f) return true;
    ++clear;
    bool glowing = false;
    for (const auto& running : GetEventManager()->GetEffectSet().GetRunningEffects()) {
      const auto* effect = dynamic_cast<const THitEffect*>(running.get());
      glowing = glowing || (effect != nullptr && effect->GetEffectNo() == 596);
    }
    shining += glowing && InThePicture(place) ? 1 : 0;
    return true;
  });
  EXPECT_EQ(gliding, 240);
  // Guards the next check, which would also hold with both counts at 0.
  EXPECT_GT(clear, 100);
  EXPECT_EQ(shining, clear) << "the glow shines in the picture in every frame of the glide the dark has left";
  tower::DropEvent();
  EXPECT_EQ(game.Close(), 0);
}

// Plays the whole retreat in one run and notes the first frame of each step. Things that must hold
// together in a single frame, such as the figure vanishing under a full white cover, are read on
// the spot as flags, because first frames alone could not show them.
TEST(DemonScenes, TheRetreatMovesBetweenTheLinesFlashesWhiteUnderNineShakesAndLeavesTheHeroWonderingInTheTavernsDark) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneTown, "id_06_02.bmap")) << game.Log();
  FilingLog log;
  Stage(log, "Event_06_02");
  std::vector<const LogEntry*> lines;
  for (const LogEntry& entry : log.Entries()) {
    if (entry.className == "TMessageCommand") lines.push_back(&entry);
  }
  // Lines are picked by index below, up to lines[6], so a changed script has to stop here.
  ASSERT_EQ(lines.size(), 7u);
  const LogEntry* whiteCover = Entry(log, "TScreenColorCommand(16777215)");
  const LogEntry* blackCover = Entry(log, "TScreenColorCommand(0)");
  const LogEntry* toWhite = Entry(log, "TScreenFadeCommand(0,1,0.01,1)");
  const LogEntry* lastMotion = Entry(log, "TPlayMotionCommand(50001,31,1,0)");
  const LogEntry* gone = Entry(log, "TShowEventObjectCommand(50001,0)");
  const LogEntry* cut = Entry(log, "TMoveCameraCommand(60.646,1.918,-41.227,59.965,0.977,-45.804,1)");
  const LogEntry* clearing = Entry(log, "TScreenFadeCommand(1,0,0.05,0)");
  const LogEntry* drawBack = Entry(log, "TMoveCameraCommand(64.32,3.409,-34.668,59.979,0.997,-45.707,160)");
  const LogEntry* figureOut = Entry(log, "TActorSlideCommand(A0,0)");
  std::vector<const LogEntry*> shakes;
  for (const LogEntry& entry : log.Entries()) {
    // The nine shakes read alike, so they are gathered in order; the first one's start and the
    // last one's end bound the whole series.
    if (entry.Form() == "TShakeCameraCommand(0.4,20,32)") shakes.push_back(&entry);
  }
  ASSERT_TRUE(whiteCover && blackCover && toWhite && lastMotion && gone && cut && clearing && drawBack && figureOut);
  ASSERT_EQ(shakes.size(), 9u);
  size_t quakes = 0;
  bool whiteThroughout = true, goneUnderWhite = false, cutUnderWhite = false, overlap = false;
  Moment dim, clear, firstTyped, nineteen, secondTyped, twentyOne, markIn21, whiteSet, whiteOver, flashOver, motionOver;
  Moment shakesOn, shakesOver, hidden, vanished, cutDone, cleared, blackAgain, glideOn, glideOver, slideOut, lastDark, tavern;
  // Neither a colour nor the -1 of an uncovered screen, so a value never read cannot pass for
  // black.
  int64_t coverAtDark = -2;
  tower::Play(game, 3000, [&](int frame) {
    quakes += Asked(QuakeSound);
    const float fade = GetInterfaceManager()->fadeLevel;
    const int64_t cover = CoverColour(game);
    // Once the tavern's map runs, its own fade level and hero would be read instead, so these
    // notes stop there.
    if (!tavern.Seen()) {
      dim.See(fade < 1.0f, frame);
      clear.See(fade == 0.0f, frame);
      firstTyped.See(Done(lines[1]), frame);
      nineteen.See(MotionOf(0) == 19, frame);
      secondTyped.See(Done(lines[2]), frame);
      twentyOne.See(MotionOf(0) == 21, frame);
      markIn21.See(secondTyped.Seen() && GetMessageWindow()->pageMarkShown && MotionOf(0) == 21, frame);
      whiteSet.See(Done(whiteCover), frame);
      flashOver.See(Done(toWhite), frame);
      motionOver.See(Done(lastMotion), frame);
      shakesOn.See(Started(shakes.front()), frame);
      shakesOver.See(Done(shakes.back()), frame);
      // Has to stand before vanished.See: it runs only in the first frame the command is done, and
      // after that call it would never run.
      if (!vanished.Seen() && Done(gone)) goneUnderWhite = fade == 1.0f && cover == White;
      vanished.See(Done(gone), frame);
      hidden.See(Started(gone), frame);
      if (!cutDone.Seen() && Done(cut)) cutUnderWhite = fade == 1.0f && cover == White;
      cutDone.See(Done(cut), frame);
      cleared.See(Done(clearing), frame);
      blackAgain.See(Done(blackCover), frame);
      // Frames at level 0 are left out, as there is no cover to judge then. The frame in which the
      // clearing ends is left out too, since cleared has been noted by now.
      if (whiteSet.Seen() && !cleared.Seen() && fade > 0.0f && cover != White) whiteThroughout = false;
      glideOn.See(Started(drawBack), frame);
      glideOver.See(Done(drawBack), frame);
      if (glideOn.Seen() && !glideOver.Seen() && (Typing(lines[5]) || Typing(lines[6]))) overlap = true;
      slideOut.See(Started(figureOut), frame);
      // Like the checks above, this comes before its Moment is set, so it keeps the cover of the
      // first darkening frame only.
      if (!lastDark.Seen() && slideOut.Seen() && fade > 0.0f) coverAtDark = cover;
      lastDark.See(slideOut.Seen() && fade > 0.0f, frame);
    }
    tavern.See(On("id_07.bmap"), frame);
    // Plays two frames past the arrival before the tavern's state is checked.
    return !(tavern.Seen() && frame - tavern.frame >= 2);
  });
  EXPECT_EQ(clear.frame - dim.frame + 1, 101) << "the slow brightening";
  EXPECT_GT(nineteen.frame, firstTyped.frame) << "motion 19 once its line has typed";
  EXPECT_GT(twentyOne.frame, secondTyped.frame) << "motion 21 once the next has";
  EXPECT_TRUE(markIn21.Seen()) << "the page mark while 21 plays";
  EXPECT_TRUE(whiteThroughout) << "the cover white from its colour to the end of the clearing";
  // Each shake takes its 20 frames and one more: 9 times 21 is 189.
  EXPECT_EQ(shakesOver.frame - shakesOn.frame, 189) << "nine shakes of 21 frames";
  EXPECT_GT(shakesOver.frame, flashOver.frame);
  EXPECT_GT(shakesOver.frame, motionOver.frame);
  EXPECT_EQ(hidden.frame, shakesOver.frame) << "the barrier waits for the last of the three, the shakes";
  EXPECT_TRUE(goneUnderWhite);
  EXPECT_TRUE(cutUnderWhite);
  EXPECT_LE(blackAgain.frame, cleared.frame + 1) << "black as soon as it has cleared";
  EXPECT_EQ(coverAtDark, 0) << "black again before the last fade out";
  // The nine gathered above and one more of another form.
  EXPECT_EQ(quakes, 10u) << "ten shakes, each with its sound";
  EXPECT_EQ(glideOver.frame - glideOn.frame, 160);
  EXPECT_TRUE(overlap) << "the lines type while the view draws back";
  EXPECT_EQ(slideOut.frame, glideOver.frame) << "the figure goes once the camera is there, not before";
  ASSERT_TRUE(tavern.Seen()) << game.Log();
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the tavern reached covered";
  // The panel is in place at y 0, so -128 puts it above the screen.
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, -128.0f);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
