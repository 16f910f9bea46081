// The fifteen scripts of the ambush, the Guardian, the band leader, the
// tremor and the demon through the filing log, each on its own map of the
// sample's tower: the same list whatever the number and argument, its tally
// by class, its order as the scene tells it, what it writes before a frame
// runs, and every message within the conversation window's rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "support/script/script_kit.h"
#include "tower_maps.h"

namespace {

using script_kit::FilingLog;
using script_kit::LogEntry;
using script_kit::Matches;
using script_kit::Vocabulary;
using Histogram = std::map<std::string, size_t>;

// One script with all that is expected of it. The figures overlap on purpose: tally and histogram
// tell which commands are too many or missing, while the transcript fixes their order and
// arguments.
struct Case {
  const char* script;
  const char* map;
  // The scene code the map is entered with. It goes with the last number of a transcript's scene
  // change: 0 where the next map is entered as SceneDungeon, 1 where it is entered as SceneTown.
  uint32_t code;
  // The number of pending commands, which must equal the sum of the histogram below it.
  size_t tally;
  // Compared with the log's idle list, which is counted apart from the pending commands and so not
  // part of the tally. It is 0 for the scripts without actors and 2 to 4 for the others.
  size_t idle;
  // Compared as a whole map, so a class that is missing here fails just as a wrong count does.
  Histogram histogram;
  bool opensScene;  // covers the screen and hides the panel while it builds
  // The names given to the log for the script's actors, in order. The last one matters most: its
  // slide in is what a wait on channel 2 has to name.
  std::vector<std::string> actors;
  // The expected list in the story vocabulary, where one word may stand for several commands. A ~
  // takes the place of a message's text, which is left to the dialogue check.
  const char* transcript;
};

// A page break stands for more than a page end: it also closes the window. The 14 window fades
// here are 7 openings, 6 page breaks and the final closing, and the 8 button waits are the 6
// breaks and 2 page ends. Barriers and pauses both count as TWaitCommand.
const char* const Event02 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(29.049,1.356,-80.969); TSetCameraTargetCommand(33.5,1.2,-76.3); barrier
  fade in; barrier
  walk 50001 101; set motion 50001 0 1; barrier; pause 40
  actor in H; actor in B
  page "？？？" 1 break
  speaker "ミルドーレ"; window in; line ~; line ~; page break
  speaker "？？？"; window in; line ~; line ~; page break
  speaker "ミルドーレ"; window in; line ~; line ~; page break
  speaker "風雲一派"; window in; barrier; gesture B 6; barrier; line ~; page end
  line ~; line ~; barrier; gesture B 8; to idle B; barrier; line ~; page break
  speaker "ミルドーレ"; window in; line ~; line ~; page break
  speaker "ラーショの部下"; window in; run-on ~; barrier; M(B,18,1,1); to idle B; line ~; barrier; page end
  barrier; pause 20
  actor out H; actor out B; barrier; window out
  TMoveCameraCommand(28.345,3.766,-82.524,33.5,1.2,-76.3,100)
  object 50002 waits 3; walk 50002 102; set motion 50002 0 1
  object 50003 waits 6; walk 50003 103; set motion 50003 0 1
  object 50004 waits 0; walk 50004 104; set motion 50004 0 1
  object 50005 waits 4; walk 50005 105; set motion 50005 0 1
  barrier; pause 80
  smash; scene change "id_02_01.bmap" 0 0
)";

// The spawn arguments include monster, level and point: the leader is 3021 at level 3 on point
// 101, his six men the same monster at level 2 on points 102 to 107. Only the leader carries an
// event number, 51002. With the motion and the panel this makes 9 commands.
const char* const Event0201 = R"(
  set motion 0 0 1
  TSpawnEventEnemyCommand(51002,3021,3,101,20,0)
  TSpawnEnemyCommand(3021,2,102); TSpawnEnemyCommand(3021,2,103); TSpawnEnemyCommand(3021,2,104)
  TSpawnEnemyCommand(3021,2,105); TSpawnEnemyCommand(3021,2,106); TSpawnEnemyCommand(3021,2,107)
  panel in
)";

// The wait on channel 6 holds the main queue until the window has closed, so the scene change
// cannot overtake the voice. The field is released only behind that request. The 14 commands come
// from counting a page end and a scene change as two each.
const char* const Event020101 = R"(
  stop field; pause 80
  fade out; pause 40
  window only in; line ~; page end; window out; wait for 6 #*
  scene change "dun03_00_02.bmap" 1000 0; release field; fade in
)";

// The wait on channel 2 holds the window's own queue until the actor has slid in; the line
// directly after it therefore types in the frame the slide ends. The scene change comes behind the
// smash, with no fade out between them.
const char* const Event03 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(109.967,1.668,-72.639); TSetCameraTargetCommand(112,1.202,-77)
  fade in; barrier; pause 40
  actor in H
  speaker "ミルドーレ"; window in; wait for 2 #*; line ~; page end; barrier
  actor out H; barrier; window out; barrier
  TMoveCameraCommand(112.236,1.628,-82.059,112.341,1.2,-86.94,40); barrier; pause 40
  smash; scene change "id_03_01.bmap" 0 0
)";

// A fight against a single enemy: nothing is spawned besides the leader, so three commands are the
// whole list.
const char* const Event0301 = R"(
  set motion 0 0 1
  TSpawnEventEnemyCommand(51002,3030,5,100,0,80)
  panel in
)";

// There is no pause between the music's fade and the cover here, unlike in the two later
// after-fight lists. The fade in is filed before the release, the reverse of Event_02_01_01.
const char* const Event030101 = R"(
  music out; fade out; scene change "dun03_02_00.bmap" 1000 0; fade in; release field
)";

// His name plate changes from the question marks to his name in the middle of the talk, so the
// speaker strings are part of the order being tested. The gestures sit between barriers that hold
// the neighbouring lines apart from them.
const char* const Event05 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(84.278,2.715,-133.876); TSetCameraTargetCommand(87.106,1.2,-128.935); fade in
  walk 50001 1; set motion 50001 0 1; barrier; pause 40
  actor in A; actor in B
  speaker "？？？"; window in; wait for 2 #*; line ~; line ~; page break
  speaker "ミルドーレ"; window in; barrier; gesture A 6; barrier; run-on ~
  barrier; gesture A 8; to idle A; barrier; page break
  speaker "？？？"; window in; line ~; line ~; page break
  speaker "ミルドーレ"; window in; barrier; pause 20; barrier; M(A,9,1,1); to idle A; line ~; barrier; line ~
  page break
  speaker "【雷鳴剣】のラーショ"; window in; line ~; line ~; page break
  speaker "ミルドーレ"; window in; line ~; line ~; page break
  speaker "【雷鳴剣】のラーショ"; window in; barrier; gesture B 6; barrier; line ~; line ~
  barrier; gesture B 8; to idle B; barrier; line ~; page end
  barrier; pause 40; gesture B 18; to idle B; line ~; page end
  barrier; actor out A; actor out B; barrier; window out; barrier
  smash; scene change "id_05_01.bmap" 0 0
)";

// One leader at level 7 and eight men at level 6 are the nine enemies that the frame-by-frame test
// counts. Adding the motion and the panel gives the tally of 11.
const char* const Event0501 = R"(
  set motion 0 0 1
  TSpawnEventEnemyCommand(51002,3020,7,100,20,0)
  TSpawnEnemyCommand(3021,6,101); TSpawnEnemyCommand(3021,6,102); TSpawnEnemyCommand(3021,6,103)
  TSpawnEnemyCommand(3021,6,104); TSpawnEnemyCommand(3021,6,105); TSpawnEnemyCommand(3021,6,106)
  TSpawnEnemyCommand(3021,6,107); TSpawnEnemyCommand(3021,6,108)
  panel in
)";

// The release is filed but no stop, because the script sets the stop itself while building. No
// fade in follows either: the next map's script opens under the cover and lifts it.
const char* const Event050101 = R"(
  music out; pause 80; fade out; scene change "id_05_02.bmap" 0 1; release field
)";

// The frame tests lean on this order: motion 23 stands behind the barrier that follows the fade
// in, and motion 25 is followed by a pause of 120 before the fade out. The field is stopped ahead
// of the scene change and released after it, and the panel comes in last of all.
const char* const Event0502 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(86.841,0.524,-126.933); TSetCameraTargetCommand(87.933,1.134,-131.609)
  fade in; barrier
  motion 50001 23; barrier; pause 40
  actor in A; actor in B
  speaker "【雷鳴剣】のラーショ"; window in; wait for 2 #*
  barrier; gesture B 6; barrier; line ~; line ~; barrier; gesture B 8; to idle B; barrier
  pause 40; M(B,9,1,1); to idle B; line ~; page break
  speaker "ミルドーレ"; window in; barrier; gesture A 6; barrier; line ~
  barrier; gesture A 8; to idle A; barrier; page break
  speaker "【雷鳴剣】のラーショ"; window in; run-on ~; barrier; M(B,9,1,1); to idle B; line ~
  barrier; M(B,9,1,1); to idle B; line ~; page end
  line ~; barrier; gesture B 11; barrier; barrier; pause 20; barrier; gesture B 13; to idle B; barrier
  line ~; run-on ~; barrier; gesture B 6; barrier; line ~; barrier; gesture B 8; to idle B; barrier; page break
  speaker "ミルドーレ"; window in; barrier; gesture A 6; barrier; barrier; pause 40; run-on ~
  barrier; gesture A 8; to idle A; barrier; line ~; page break
  speaker "【雷鳴剣】のラーショ"; window in; barrier; M(B,5,3,1); to idle B; line ~; page end
  barrier; pause 20; TGiveItemCommand(9501,0); barrier; pause 20; barrier
  actor out A; actor out B; barrier; window out; barrier
  motion 50001 25; pause 120; fade out; stop field
  scene change "dun03_04_00.bmap" 1000 0; release field; fade in; panel in
)";

// The message is spelled out here instead of being left as ~, so the marks inside its text are
// compared too. Sound 32 plays five times, once with the first shake and four times with the
// second, each of those four followed by a pause of 40.
const char* const Event04 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(91.208,2.234,-113.977); TSetCameraTargetCommand(88.361,1.2,-109.413)
  fade in; barrier
  TShakeCameraCommand(0.05,120,0); sound 32; barrier
  actor in H; speaker "ミルドーレ"; window in; wait for 2 #*; line ";20、;5、;5、;5。"; page end; barrier
  actor out H; barrier; window out; barrier
  TShakeCameraCommand(0.2,240,0)
  sound 32; pause 40; sound 32; pause 40; sound 32; pause 40; sound 32; pause 40
  fade out; barrier
  camera off; pause 40; barrier
  stop field; scene change "dun03_03_00.bmap" 1000 0; fade in; release field; panel in
)";

// The show of 50001 is needed because the script hides the demon while it builds. A name plate
// coming or going counts as a window fade like the window itself: one window in, one window only
// in, three plates in, two plates out and two window outs make the 9 of the tally.
const char* const Event06 = R"(
  set motion 0 0 1
  camera on; TSetCameraEyeCommand(60.647,2.418,-41.213); TSetCameraTargetCommand(60.206,0.977,-45.819)
  fade in; barrier; pause 40
  actor in H; speaker "ミルドーレ"; window in; wait for 2 #*; line ~; line ~; page end; barrier
  actor out H; barrier; window out; fade out; barrier
  TSetCameraEyeCommand(60.204,1.882,-46.764); TSetCameraTargetCommand(61.866,1.091,-40.549); pause 40
  TMapEffectCommand(50001,0,596,0,0,0,1,1,0,0)
  TMoveCameraCommand(61.965,2.153,-43.944,62.019,1.119,-40.781,240)
  ambient sound "noise07.ogg"; slow fade in 0.005; barrier
  window only in; barrier; TShakeCameraCommand(0.4,60,32); show 50001; set motion 50001 28 0; line ~; barrier
  music out; page end; barrier; pause 20
  TMoveCameraCommand(58.359,1.918,-41.577,60.206,0.977,-45.819,1); barrier; pause 20
  speaker "ミルドーレ"; plate in; barrier; line ~; page end; barrier; plate out; barrier
  barrier; pause 20; TMoveCameraCommand(63.505,2.153,-43.574,62.019,1.119,-40.781,1); barrier; pause 20
  line ~; page end
  line ~; line ~; line ~; page end; barrier; pause 20
  TMoveCameraCommand(58.359,1.918,-41.577,60.206,0.977,-45.819,1); barrier; pause 20; barrier
  speaker "ミルドーレ"; plate in; barrier; line ~; line ~; page end; barrier; plate out; barrier
  barrier; pause 20; TMoveCameraCommand(63.505,2.153,-43.574,62.019,1.119,-40.781,1); barrier; pause 20
  line ~; line ~; line ~; page end; barrier; pause 20
  TMoveCameraCommand(60.647,2.418,-41.213,60.206,0.977,-45.819,1); barrier; pause 20; barrier
  speaker "ミルドーレ"; plate in; barrier; line ~; page end; window out; barrier
  smash; scene change "id_06_01.bmap" 0 0
)";

// The demon fights alone, as the leader of a list with no other spawn. It stands on point 100, the
// same point as the band leader on his own fight map.
const char* const Event0601 = R"(
  set motion 0 0 1
  TSpawnEventEnemyCommand(51002,3060,9,100,0,80)
  panel in
)";

// The same list as Event_05_01_01 with another map to go to, which is why the darkening of both
// fights can be tested with one set of frame counts.
const char* const Event060101 = R"(
  music out; pause 80; fade out; scene change "id_06_02.bmap" 0 1; release field
)";

// Nothing shows the demon here, since it is in sight from the start; the one
// TShowEventObjectCommand of the tally is the hide near the end. The fade colour is changed before
// the slow fade out and set back to 0 only behind the fade in, so the whole cover keeps it. One
// shake with the first line and nine in the retreat make ten.
const char* const Event0602 = R"(
  set motion 0 0 1; set motion 50001 29 0
  camera on; TSetCameraEyeCommand(64.371,1.996,-42.454); TSetCameraTargetCommand(62.476,0.885,-40.625)
  slow fade in 0.01; barrier; pause 40; barrier
  window only in; barrier; TShakeCameraCommand(0.4,60,32); line ~; barrier; page end; barrier; pause 20
  TMoveCameraCommand(58.359,1.918,-41.577,60.206,0.977,-45.819,1); barrier; pause 20
  speaker "ミルドーレ"; plate in; barrier; line ~; barrier; motion 0 19; barrier; line ~; barrier
  motion 0 21; set motion 0 0 1; page end; barrier; plate out; barrier; barrier; pause 20
  TMoveCameraCommand(62.023,2.089,-44.175,62.022,0.528,-39.664,1); barrier; pause 20
  line ~; barrier; motion 50001 30; line ~; page end; barrier; window out; barrier
  fade colour 16777215; barrier; pause 20; barrier
  slow fade out 0.01; motion 50001 31
  TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32)
  TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32)
  TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32); TShakeCameraCommand(0.4,20,32)
  barrier
  hide 50001; TMoveCameraCommand(60.646,1.918,-41.227,59.965,0.977,-45.804,1); pause 160
  fade in; fade colour 0; barrier; pause 20
  actor in H; speaker "ミルドーレ"; window in; barrier
  TMoveCameraCommand(64.32,3.409,-34.668,59.979,0.997,-45.707,160); line ~; line ~; page end; barrier
  actor out H; barrier; window out
  pause 80; fade out; scene change "id_07.bmap" 0 1
)";

// Scripts that share a map stand next to each other, so the test below enters that map once for
// both. A new row for a known map belongs beside its neighbour.
std::vector<Case> Cases() {
  // Each histogram adds up to the tally before it. For Event_02_01 that is 1 motion, 1 leader, 6
  // men and 1 panel slide, together 9. A changed script therefore needs its tally, its histogram
  // and its transcript changed together.
  return {
      {"Event_02", "dun03_00_01.bmap", SceneDungeon, 106, 4,
       {{"TWaitCommand", 26}, {"TMessageCommand", 15}, {"TMessageWindowFadeCommand", 14}, {"TWaitButtonCommand", 8},
        {"TClearMessageCommand", 8}, {"TSpeakerNameCommand", 7}, {"TSetMotionCommand", 6},
        {"TMoveToPointCommand", 5}, {"TActorSlideCommand", 4}, {"TActorMotionCommand", 3},
        {"TActorSetMotionCommand", 2}, {"TChangeSceneCommand", 2}, {"TEventCameraOnCommand", 1},
        {"TSetCameraEyeCommand", 1}, {"TSetCameraTargetCommand", 1}, {"TScreenFadeCommand", 1},
        {"TMoveCameraCommand", 1}, {"TScreenSmashCommand", 1}},
       true, {"H", "B"}, Event02},
      {"Event_02_01", "id_02_01.bmap", SceneDungeon, 9, 0,
       {{"TSetMotionCommand", 1}, {"TSpawnEventEnemyCommand", 1}, {"TSpawnEnemyCommand", 6},
        {"TStatusPanelSlideCommand", 1}},
       false, {}, Event0201},
      {"Event_02_01_01", "id_02_01.bmap", SceneDungeon, 14, 0,
       {{"TSetPauseCommand", 2}, {"TWaitCommand", 2}, {"TScreenFadeCommand", 2}, {"TMessageWindowFadeCommand", 2},
        {"TChangeSceneCommand", 2}, {"TMessageCommand", 1}, {"TWaitButtonCommand", 1}, {"TClearMessageCommand", 1},
        {"TWaitForCommand", 1}},
       false, {}, Event020101},
      {"Event_03", "dun03_00_02.bmap", SceneDungeon, 25, 3,
       {{"TWaitCommand", 7}, {"TActorSlideCommand", 2}, {"TMessageWindowFadeCommand", 2}, {"TChangeSceneCommand", 2},
        {"TSetMotionCommand", 1}, {"TEventCameraOnCommand", 1}, {"TSetCameraEyeCommand", 1},
        {"TSetCameraTargetCommand", 1}, {"TScreenFadeCommand", 1}, {"TSpeakerNameCommand", 1},
        {"TWaitForCommand", 1}, {"TMessageCommand", 1}, {"TWaitButtonCommand", 1}, {"TClearMessageCommand", 1},
        {"TMoveCameraCommand", 1}, {"TScreenSmashCommand", 1}},
       true, {"H"}, Event03},
      {"Event_03_01", "id_03_01.bmap", SceneDungeon, 3, 0,
       {{"TSetMotionCommand", 1}, {"TSpawnEventEnemyCommand", 1}, {"TStatusPanelSlideCommand", 1}}, false, {},
       Event0301},
      {"Event_03_01_01", "id_03_01.bmap", SceneDungeon, 6, 0,
       {{"TScreenFadeCommand", 2}, {"TChangeSceneCommand", 2}, {"TFadeOutMusicCommand", 1}, {"TSetPauseCommand", 1}},
       false, {}, Event030101},
      {"Event_05", "dun03_03_00.bmap", SceneDungeon, 102, 4,
       {{"TWaitCommand", 25}, {"TMessageCommand", 15}, {"TMessageWindowFadeCommand", 14}, {"TWaitButtonCommand", 8},
        {"TClearMessageCommand", 8}, {"TSpeakerNameCommand", 7}, {"TActorMotionCommand", 6},
        {"TActorSlideCommand", 4}, {"TActorSetMotionCommand", 4}, {"TChangeSceneCommand", 2},
        {"TSetMotionCommand", 2}, {"TEventCameraOnCommand", 1}, {"TSetCameraEyeCommand", 1},
        {"TSetCameraTargetCommand", 1}, {"TScreenFadeCommand", 1}, {"TMoveToPointCommand", 1},
        {"TWaitForCommand", 1}, {"TScreenSmashCommand", 1}},
       true, {"A", "B"}, Event05},
      {"Event_05_01", "id_05_01.bmap", SceneDungeon, 11, 0,
       {{"TSetMotionCommand", 1}, {"TSpawnEventEnemyCommand", 1}, {"TSpawnEnemyCommand", 8},
        {"TStatusPanelSlideCommand", 1}},
       false, {}, Event0501},
      {"Event_05_01_01", "id_05_01.bmap", SceneDungeon, 6, 0,
       {{"TFadeOutMusicCommand", 1}, {"TWaitCommand", 1}, {"TScreenFadeCommand", 1}, {"TChangeSceneCommand", 2},
        {"TSetPauseCommand", 1}},
       false, {}, Event050101},
      {"Event_05_02", "id_05_02.bmap", SceneTown, 127, 4,
       {{"TWaitCommand", 43}, {"TActorMotionCommand", 14}, {"TMessageCommand", 14},
        {"TMessageWindowFadeCommand", 10}, {"TActorSetMotionCommand", 9}, {"TWaitButtonCommand", 6},
        {"TClearMessageCommand", 6}, {"TSpeakerNameCommand", 5}, {"TActorSlideCommand", 4},
        {"TScreenFadeCommand", 3}, {"TSetPauseCommand", 2}, {"TChangeSceneCommand", 2}, {"TPlayMotionCommand", 2},
        {"TSetMotionCommand", 1}, {"TEventCameraOnCommand", 1}, {"TSetCameraEyeCommand", 1},
        {"TSetCameraTargetCommand", 1}, {"TWaitForCommand", 1}, {"TGiveItemCommand", 1},
        {"TStatusPanelSlideCommand", 1}},
       true, {"A", "B"}, Event0502},
      {"Event_04", "dun03_02_00.bmap", SceneDungeon, 41, 2,
       {{"TWaitCommand", 12}, {"TPlaySoundCommand", 5}, {"TScreenFadeCommand", 3}, {"TShakeCameraCommand", 2},
        {"TSetPauseCommand", 2}, {"TMessageWindowFadeCommand", 2}, {"TChangeSceneCommand", 2},
        {"TActorSlideCommand", 2}, {"TSetMotionCommand", 1}, {"TEventCameraOnCommand", 1},
        {"TSetCameraEyeCommand", 1}, {"TSetCameraTargetCommand", 1}, {"TSpeakerNameCommand", 1},
        {"TWaitForCommand", 1}, {"TMessageCommand", 1}, {"TWaitButtonCommand", 1}, {"TClearMessageCommand", 1},
        {"TEventCameraOffCommand", 1}, {"TStatusPanelSlideCommand", 1}},
       true, {"H"}, Event04},
      {"Event_06", "dun03_04_00.bmap", SceneDungeon, 109, 3,
       {{"TWaitCommand", 39}, {"TMessageCommand", 14}, {"TMessageWindowFadeCommand", 9}, {"TWaitButtonCommand", 8},
        {"TClearMessageCommand", 8}, {"TMoveCameraCommand", 6}, {"TSpeakerNameCommand", 4},
        {"TScreenFadeCommand", 3}, {"TSetMotionCommand", 2}, {"TSetCameraEyeCommand", 2},
        {"TSetCameraTargetCommand", 2}, {"TActorSlideCommand", 2}, {"TChangeSceneCommand", 2},
        {"TEventCameraOnCommand", 1}, {"TWaitForCommand", 1}, {"TMapEffectCommand", 1},
        {"TPlaySoundFileCommand", 1}, {"TShakeCameraCommand", 1}, {"TShowEventObjectCommand", 1},
        {"TFadeOutMusicCommand", 1}, {"TScreenSmashCommand", 1}},
       true, {"H"}, Event06},
      {"Event_06_01", "id_06_01.bmap", SceneDungeon, 3, 0,
       {{"TSetMotionCommand", 1}, {"TSpawnEventEnemyCommand", 1}, {"TStatusPanelSlideCommand", 1}}, false, {},
       Event0601},
      {"Event_06_01_01", "id_06_01.bmap", SceneDungeon, 6, 0,
       {{"TFadeOutMusicCommand", 1}, {"TWaitCommand", 1}, {"TScreenFadeCommand", 1}, {"TChangeSceneCommand", 2},
        {"TSetPauseCommand", 1}},
       false, {}, Event060101},
      {"Event_06_02", "id_06_02.bmap", SceneTown, 91, 3,
       {{"TWaitCommand", 33}, {"TShakeCameraCommand", 10}, {"TMessageCommand", 7}, {"TMessageWindowFadeCommand", 6},
        {"TWaitButtonCommand", 4}, {"TClearMessageCommand", 4}, {"TScreenFadeCommand", 4},
        {"TPlayMotionCommand", 4}, {"TMoveCameraCommand", 4}, {"TSetMotionCommand", 3},
        {"TSpeakerNameCommand", 2}, {"TScreenColorCommand", 2}, {"TActorSlideCommand", 2},
        {"TChangeSceneCommand", 2}, {"TEventCameraOnCommand", 1}, {"TSetCameraEyeCommand", 1},
        {"TSetCameraTargetCommand", 1}, {"TShowEventObjectCommand", 1}},
       true, {"H"}, Event0602},
  };
}

Histogram Tally(const std::vector<LogEntry>& entries) {
  Histogram histogram;
  // Only the class name is counted; arguments and order are left to the transcript.
  for (const LogEntry& entry : entries) ++histogram[entry.className];
  return histogram;
}

// A wait names the command it waits for: the slide-in of the last actor
// (the window's queue) or the window's closing (the main queue).
std::string WaitTargets(const std::vector<LogEntry>& entries, const std::vector<std::string>& actors) {
  // Collects a line for every wait that names the wrong command, so one run reports them all. An
  // empty string means that each of them is right, as it does for a list without waits.
  std::string wrong;
  for (const LogEntry& wait : entries) {
    if (wait.className != "TWaitForCommand") continue;
    // The arguments hold the channel before the first comma and the awaited command's number
    // behind the '#': from "2,#57" come the channel "2" and the target 57.
    const std::string channel = wait.arguments.substr(0, wait.arguments.find(','));
    const int target = std::stoi(wait.arguments.substr(wait.arguments.find('#') + 1));
    // Stays empty when no entry has the awaited number, and then fails the comparison below like
    // any wrong name.
    std::string named;
    for (const LogEntry& entry : entries) {
      if (entry.n == target) named = entry.Form();
    }
    // The last actor is asked for only on channel 2, so the actor list may be empty for a script
    // like Event_02_01_01, whose only wait is on channel 6. A script that waits on channel 2 has
    // to name at least one actor.
    const std::string expected = channel == "2" ? "TActorSlideCommand(" + actors.back() + ",1)"
                                                : "TMessageWindowFadeCommand(0,0)";
    if (named != expected) wrong += wait.Line() + " names " + named + "\n";
  }
  return wrong;
}

// The field as the next case expects it: running, the flags of a fresh loop.
void Thaw() {
  // Scripts write such flags directly while they build, and these tests run no frames in which the
  // filed commands could set them back. Without this reset a frozen field or a barred map would
  // carry over into the next call.
  FieldStopFlag = 0;
  MapAllowedFlag = 1;
  ReturnItemFlag = 1;
}

// Each script is called six times, with three numbers and two arguments. The first call gets all
// the checks and gives the text that the other five must repeat, so a dependence on either
// parameter shows as a difference in text.
TEST(FightScripts, EachFilesOneListWhateverItsNumberAndArgumentInTheOrderOfItsScene) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  std::string map;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.script);
    // A map is entered only when it differs from the last case's, so the two scripts of a fight
    // map are built on the same visit.
    if (map != c.map) {
      ASSERT_TRUE(tower::Enter(game, c.code, c.map)) << game.Log();
      map = c.map;
    }
    // The reference text of this case. Being empty also marks the first call, which works because
    // even the shortest list files three commands.
    std::string first;
    for (const uint32_t number : {0u, 50001u, 51002u}) {
      for (const char* argument : {"", "x"}) {
        FilingLog log;
        // The names have to be set before the comparisons, as the transcripts and the wait check
        // write actors by letter, while an unnamed actor appears as A0 or A1.
        log.NameActors(c.actors);
        log.Call(c.script, number, argument);
        if (first.empty()) {
          first = log.Text();
          // Taken before any frame has run, so it is the complete list in the order of filing.
          const std::vector<LogEntry> pending = log.Pending();
          EXPECT_EQ(pending.size(), c.tally);
          EXPECT_EQ(log.Idle().size(), c.idle);
          EXPECT_EQ(Tally(pending), c.histogram);
          EXPECT_EQ(log.Actors().size(), c.actors.size());
          EXPECT_TRUE(Matches(pending, Vocabulary::Story, c.transcript));
          // Like the wait check below, this gives back its complaints as text; comparing with an
          // empty string prints them when the test fails.
          EXPECT_EQ(script_kit::CheckDialogue(log, c.script), "");
          EXPECT_EQ(WaitTargets(pending, c.actors), "");
          // These values are what the script wrote itself during the call. If they were left to
          // filed commands, the map would be seen uncovered, with its panel, until the queue
          // reached them.
          if (c.opensScene) {
            EXPECT_EQ(log.After().fade, 1.0f) << "covered before a frame";
            EXPECT_EQ(log.After().panel, -128.0f);
            EXPECT_EQ(log.After().mapAllowed, 0);
          }
        } else {
          EXPECT_EQ(log.Text(), first) << "number " << number << ", argument \"" << argument << "\"";
        }
        // Runs after each call and not just after each case, so all six start from the same flags.
        Thaw();
      }
    }
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightScripts, WithNoHeroHeldTheVoiceInTheDarkSaysSoAndFilesItsWholeScene) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "id_02_01.bmap")) << game.Log();
  // An empty pointer takes the place of the hero that entering the map may have set, so it has to
  // come after the entry.
  GetEventManager()->SetHero(vornSDK::VTL::smart_ptr<TCharacter>());
  FilingLog log;
  log.Call("Event_02_01_01");
  // The same 14 as the script's tally in the table: the missing hero costs one line in the game's
  // log and no command.
  EXPECT_EQ(log.Pending().size(), 14u);
  // The field is stopped by the call itself even without a hero, and the scene relies on that stop
  // to stay frozen from its first frame.
  EXPECT_EQ(log.After().fieldStop, 1);
  EXPECT_NE(game.Log().find("Event_02_01_01: no hero held; no attack queue to empty"), std::string::npos);
  Thaw();
  EXPECT_EQ(game.Close(), 0);
}

// Both halves look at the figures straight after the call, with no frame run in between, so what
// they see is the script's own writing and not that of a filed command.
TEST(FightScripts, TheDemonAndItsSealAreTakenFromSightBeforeAFrameWhereItWakesAndLeftInSightWhereItRetreats) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap")) << game.Log();
  TEventObject* demon = GetEventManager()->GetEventObject(50001);
  TEventObject* seal = GetEventManager()->GetEventObject(50002);
  ASSERT_TRUE(demon && seal);
  EXPECT_FALSE(demon->IsVisible()) << "unseen behind its seal until its scene";
  EXPECT_TRUE(seal->IsVisible());
  // The demon is already out of sight on this map, so it is shown first; otherwise the check after
  // the call would hold even if the script never touched it.
  demon->Show();
  FilingLog waking;
  waking.Call("Event_06");
  EXPECT_FALSE(demon->IsVisible());
  EXPECT_FALSE(seal->IsVisible());
  // The waking scene is filed but never played. Its queue is dropped and its flags are reset
  // before the next map, so neither can reach the retreat.
  tower::DropEvent();
  Thaw();

  ASSERT_TRUE(tower::Enter(game, SceneTown, "id_06_02.bmap")) << game.Log();
  tower::DropEvent();  // its arrival starts the retreat: once is enough here
  // Fetched again because the object found earlier belongs to the map that was left; the same
  // number names this map's own figure.
  demon = GetEventManager()->GetEventObject(50001);
  ASSERT_TRUE(demon->IsVisible());
  FilingLog retreat;
  retreat.Call("Event_06_02");
  EXPECT_TRUE(demon->IsVisible()) << "as the map shows it until the flash";
  // The cover is what hides the scene as it builds, so the demon can stay visible beneath it,
  // ready for the slow fade in.
  EXPECT_EQ(retreat.After().fade, 1.0f);
  Thaw();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
