// The tutorials: the transporter's and the relay points' pages in the bare
// window, and the save tutorial's tour from black naming the player's own
// action key and pad button, which ends by entering the town anew.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFrame/vornInput.h"
#include "AppFrame/vornKeyNames.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "facility_world.h"

namespace {

using facility_test::FacilityWorldTest;
using Tutorials = FacilityWorldTest;
using vornSDK::AppFrame::CInput;

// Checks the scripts ExpTP, ExpWay and ExpSave in two ways. Most tests file a script with
// FilingLog::Call and match the commands left pending against a written listing, which shows order
// and wording without playing anything. The last one plays ExpSave through a SceneRunner and reads
// the frames at which things happened. The first two scripts share the opening here and the ending
// below, put around their own pages, while the save tour is written out whole because it starts
// differently, from black.
constexpr const char* Frame = R"(
  set motion 0 0 1; hold 20; barrier; window only in; barrier; hold 20
  line ";20簡単なゲームの説明をします。"; wait button; clear
)";
// The save tour does not use this string: its listing has one more barrier after these, ahead of
// the fade out and the scene change.
constexpr const char* Closing = "barrier; F(1,0); barrier";

TEST_F(Tutorials, TheTransporterAndTheRelayPointsAreToldInTheBareWindowWithTheirRulesWordForWord) {
  script_kit::FilingLog tp;
  tp.Call("ExpTP");
  // Opening, pages and ending are joined into one listing, so a page that is missing or out of
  // place fails the same check as a wrong word.
  EXPECT_TRUE(script_kit::Matches(tp.Pending(), script_kit::Vocabulary::Talk, std::string(Frame) + R"(
    page 3
    line ";20しかし宿泊するとトランスポーターはリセットされます。;20"
    line ";20同様に、;15ロードをした場合もトランスポーターはリセットされます。"
    wait button; clear
  )" + Closing));
  EXPECT_EQ(tp.Idle().size(), 1u) << "only the hero held";
  EXPECT_EQ(tp.Count("TSpeakerNameCommand"), 0u) << "the plate is left as it was";
  EXPECT_EQ(tp.Changes(), "");
  EXPECT_EQ(script_kit::CheckDialogue(tp, "ExpTP"), "");
  Forget();

  script_kit::FilingLog way;
  way.Call("ExpWay");
  EXPECT_TRUE(script_kit::Matches(way.Pending(), script_kit::Vocabulary::Talk, std::string(Frame) + R"(
    line ";20ここに中継ポイントがあります。;20"; line ~; line ~; wait button; clear
    page 4
    line ";20また中継ポイントは宿泊した後でも機能し、;15ロード後でも使用できます。"; wait button; clear
  )" + Closing));
  EXPECT_EQ(script_kit::CheckDialogue(way, "ExpWay"), "");
}

// One case of the naming test: `pad` chooses which of the two assignments receives `code`, and
// `shown` is the name expected between the quotes of the message. It is separate from
// CInput::Binding, the type that is written to.
struct Binding {
  bool pad;
  int code;
  const char* shown;
};

TEST_F(Tutorials, TheSaveTourNamesTheActionButtonsAssignmentsOfTheMomentAndStartsFromBlack) {
  ASSERT_TRUE(SharedInput);
  // The getters hand out const references, and the cast lets the test write entry 7 of the shared
  // input in place, so the next script call sees the changed assignment.
  CInput::Binding& key = const_cast<CInput::Binding&>(SharedInput->GetKeyBinding(7));
  CInput::Binding& pad = const_cast<CInput::Binding&>(SharedInput->GetPadBinding(7));
  // These are copies and not references, because `key` and `pad` are overwritten in each case and
  // the old values must survive that.
  const CInput::Binding keyBefore = key, padBefore = pad;
  // NON is expected for an unassigned key, and also for codes without a name on their device here:
  // 112 as a key and 65 as a pad button.
  const Binding bindings[] = {{false, 13, "ENTER"},      {false, 112, "NON"}, {false, vornSDK::AppFrame::InputNone, "NON"},
                              {true, 10006, "PAD_BUTTON3"}, {true, 10000, "PAD_UP"}, {true, 65, "NON"}};
  for (const Binding& binding : bindings) {
    SCOPED_TRACE(binding.shown);
    // As the configuration program would have assigned it.
    (binding.pad ? pad : key).Set(binding.code, vornSDK::AppFrame::InputNone);
    // The script's call moves both values at once, to 1 and -128. Without this reset the second
    // case would start from there and the expected changes from 0 would not be logged.
    GetInterfaceManager()->fadeLevel = 0;
    GetInterfaceManager()->statusPanel.y = 0;
    script_kit::FilingLog log;
    log.Call("ExpSave");
    const std::vector<script_kit::LogEntry> pending = log.Pending();
    const std::string line = binding.pad ? ";20ゲームパッドでは'" + std::string(binding.shown) + "'です。"
                                         : ";20アクションボタンは'" + std::string(binding.shown) + "'キーです。;20";
    // Only the presence of the line is asked for here; its place among the others belongs to the
    // listing below.
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(), [&](const script_kit::LogEntry& e) {
      return e.className == "TMessageCommand" && e.arguments == "\"" + line + "\",1";
    })) << log.Text();
    EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\n") << "black and without the panel at once";
    Forget();
    // The shared input outlives the case, so both entries are put back whichever one was changed.
    // The checks above are EXPECTs, which do not leave the function, so a failed one still gets
    // here.
    key = keyBefore;
    pad = padBefore;
  }

  // Filed once more with the former assignments. The listing does not spell out the lines naming
  // the buttons, whose text depends on them and was checked above.
  script_kit::FilingLog log;
  log.Call("ExpSave");
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk, R"(
    set motion 0 0 1
    camera on; barrier; hold 20; fade in; barrier
    window only in; barrier; hold 20
    line ";20簡単なゲームの説明をします。"; wait button; clear
    barrier; TMoveCameraCommand(6.084,2.429,-5.096,2.68,0.605,-6.541,40); barrier
    line ";20ここがセーブポイントです。;20"; line ";20ここでアクションボタンを押すとセーブができます。;20"
    line *; line *; wait button; clear
    page 2
    barrier; TMoveCameraCommand(7.107,1.707,-5.792,4.142,0.84,-2.721,40); barrier
    line ";20これは倉庫です。;20"
    line ";20アイテムは分類ごとに８個づつしか持てませんが、;15持ちきれないアイテム"
    line "をここに保管することができます。;20"; wait button; clear
    page 3
    page 1
    barrier; TMoveCameraCommand(9.022,2.307,-4.213,9.468,0.54,-8.458,1); barrier
    line ";20ベッドで宿泊することにより日にちが経過し、;15体力を回復します。;20"
    line ";20日にちが経過すると武器屋、;15道具屋のアイテムが変わります。;20"
    line ";20また、;15ダンジョンで倒したモンスターが復活します。"; wait button; clear
    barrier; TMoveCameraCommand(8.057,1.825,-5.41,5.638,0.875,-8.293,1); barrier
    line ";20これはモンスター図鑑です。;20"; line ~; wait button; clear
    barrier; F(1,0); barrier; barrier
    fade out; scene change "hus00f_07_00.bmap" 0 1; fade in; panel in
  )"));
  EXPECT_EQ(script_kit::CheckDialogue(log, "ExpSave"), "");
}

TEST_F(Tutorials, TheSaveTourPlaysFromBlackAndEntersTheTownAgainWithThePanelBack) {
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("ExpSave", 0, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_GE(run.Mark("fade 0"), 40) << "black behind the camera's barrier, 20 frames held and the fade";
  // Both marks come from the same run, so this compares order: the scene may not change before the
  // fade has reached 1.
  EXPECT_GE(run.Mark("scene 3,\"\",0"), run.Mark("fade 1")) << "handed over in the dark";
  EXPECT_NE(game.FrontLoop<TTownLoop>(), nullptr) << "the town entered anew";
  // The two values the script changed at its call must be back at 0 once it has played to its end.
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
}

}  // namespace
