// The texts the game must say exactly, byte for byte as its own strings:
// each one a script files (a message, a plate, a choice's question or label,
// a notice) or puts on the notice banner while the registry's calls are made
// under each stage of the story below; the notices of the game's own code
// as it shows them; and the names the program keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <platform/d3d8_testing.h>

#include "AppFrame/vornKeyNames.h"
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "EventCommand/TMoneyCommands.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TNoticeBanner.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TFieldLoop.h"
#include "MapManager/TMapWindow.h"
#include "Quest/TQuestManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "registry_calls.h"
#include "support/script/script_kit.h"

namespace {

// Said whole: each is one text a script files or shows.
const char* const SaidTexts[] = {
    "休みますか？", "はい", "いいえ", "ミルドーレ", "シージャ", "カル", "？？？", "【百里眼】のエルオ",
    "【雑識者】ルシーノ", "風雲一派", "ラーショの部下", "【雷鳴剣】のラーショ", "新米騎士ケルダンテ",
    "アイテムを全て受け取りますか？", ";20白亜の門編のデータのロードに失敗しました。", "ニスティ", "アレン",
    "能天気なルビ", "【ゴールドトレジャー】ジュオ", "【紅吹雪】リセル", "【漆黒の隻影】シェラド",
    "【盗賊狩り】のデルガ", "【赤鬼】ヴェーロ", "【青鬼】ファロガ", "教えたがりのガンツェ", "読心のオルラン",
    "物知りなサンラーリ", "飲んだくれのベルフ", "地図職人ホルス", "紳士的なロアール",
    ";20何か聞きてぇことでもあるのか？", "デルガについて", "ジュオについて", "リセルについて",
    "ジッタとカジェロについて", "シェラドについて", ";20盗賊のことなら俺達に聞きな。", "骸団について",
    "風雲一派について", "幻魔団について", "ガンツェを雇いますか？", "ガンツェLv5を仲間にした",
    "伝説について何か知りたいことはありますか？", "オルドラド王国の伝説について", "聖王イルウェンについて",
    "王国の末路について", "私になにか御用ですか？", "遺跡発見について", "アビスターナについて", "この街について",
    "リアンツ帝国について", "ゼメア教国について", "ハンターギルドについて", "イヴァリーの塔の地図（１０００ベル）",
    "地図はいかがですか？", "いらない", "【七術】のシェスティ", "【精霊】のフィリン", "世間話好きのラッツィ",
    "世間話好きのリスティ", "命知らずなアレスタ", "無愛想なルナルディ", "お前はどっちが好みだい？", "金髪の方",
    "ショートの方", "切れ者のジウバ", "リアンツ帝国番兵 ノイヴィ", "迷宮案内のマクス", "気楽なレック",
    "通行証を見せる。", "ゼメア教国番兵　アルロ", "城内門番２", "城内門番１", "【天稟の剣】ミローゼ",
    "【魔眼】アヴェンス", "臆病なリヴァン", "豪胆なバウマ", "明晰なイチェレス", "そう言うな、;15まぁ聞いていけ。",
    "バスティン将軍について", "ミローゼ将軍について", "アヴェンス将軍について", "バウマ将軍について",
    "【紅蓮剣】のジッタ", "【鎌鼬】のカジェロ", "一匹狼のキリサス", "仮面の男 デルファ", "修練のティンガ",
    "【削岩斧】のゼンデ", "女好きのミヒャル", "弁明のラメロ", "リアンツ帝国番兵 ディトマン", "頑固なテオラーリ",
    "ゼメア教国番兵 デフィオ", "ゼメア教国番兵 マウロージ", "ゼメア教国番兵 ジェトゥ", "ゼメア教国番兵 アルロ",
    "ゼメア教国番兵 アンジーニ", "調子者のダニル", "怪力のハビル", ";20そいじゃァ行こうかい。",
    ";20酷い目にあったから次は１０１ベルだな。", ";20一日だけだが１００ベルで付き合ってやるよ。",
    "ジウバを雇いますか？", "ジウバLv3を仲間にした",
    "リアンツ帝国によるサンベルナ王国侵略がその最たる例だろう;5、;5、;5、;5。", "続きを聞こう",
    "その話は聞きたくない", ";20通行証を確認した。;20", ";20通行証を確認しました。;20",
    ";20簡単なゲームの説明をします。", ";20しかし宿泊するとトランスポーターはリセットされます。;20",
    ";20同様に、;15ロードをした場合もトランスポーターはリセットされます。", ";20ここに中継ポイントがあります。;20",
    ";20また中継ポイントは宿泊した後でも機能し、;15ロード後でも使用できます。", ";20これは倉庫です。;20",
    ";20アイテムは分類ごとに８個づつしか持てませんが、;15持ちきれないアイテム", "をここに保管することができます。;20",
    ";20ベッドで宿泊することにより日にちが経過し、;15体力を回復します。;20",
    ";20日にちが経過すると武器屋、;15道具屋のアイテムが変わります。;20",
    ";20また、;15ダンジョンで倒したモンスターが復活します。", ";20これはモンスター図鑑です。;20",
    ";20ここがセーブポイントです。;20", ";20ここでアクションボタンを押すとセーブができます。;20",
    "ケルダンテ編を読み込みました", "クエストが追加されました", "ｳｫﾘｱｰｸﾗｽが使用可能になりました",
    "ケルダンテ編はクリアされていません", "武器はもう持てない", "指輪はもう持てない",
    ";20ここに来た奴はみんなレベルが１になっちまうってこと。;20", "仕事人ベルロス", "武器マニアのロジーニ",
    "商売上手のレナ", "世渡り上手なベッチ", "研究熱心なルオ", "セーブしますか？", "錬金士リオバ",
    ";20アイアン硬貨を３枚もってきたらアイアンと交換してやろう。",
    ";20シルバー硬貨を３枚もってきたらシルバーと交換してやろう。", "アイアン硬貨を３枚渡しますか？",
    "シルバー硬貨を３枚渡しますか？", "ハンター３", "ハンター４", "ハンター５", "アル", "騎士１", "騎士３", "騎士４",
    "騎士５", "兵士１", "兵士２", "兵士３", "兵士４", "兵士５", "学者２", "ハンター１", "ハンター１第５章台詞",
    "ハンター１第４章台詞", "ハンター１第２章台詞", "ハンター２", "ハンター２第４章台詞", "ハンター３第４章台詞",
    "ハンター３第１章台詞", "ハンター４第５章台詞", "ハンター４第２章台詞", "ハンター５第５章台詞",
    "ハンター５第２章台詞", "学者２第４章台詞", "学者２第１章台詞", "アル第５章台詞", "アル第４章台詞",
    "アル第２章台詞", "騎士１第３章台詞", "騎士２", "騎士２第３章台詞", "騎士３第４章台詞", "騎士３第３章台詞",
    "騎士４第５章台詞", "騎士４第４章台詞", "騎士４第１章台詞", "騎士５第５章台詞", "騎士５第１章台詞", "門番",
    "ドミウム門番第５章台詞", "ドミウム門番第４章台詞", "ドミウム門番第３章台詞", "ドミウム門番第２章台詞", "城門番",
    "城門番第５章台詞", "城門番第４章台詞", "城門番第３章台詞", "城門番第２章台詞", "城内門番１第５章台詞",
    "城内門番１第４章台詞", "城内門番１第３章台詞", "城内門番１第２章台詞", "城内門番２第５章台詞",
    "城内門番２第４章台詞", "城内門番２第３章台詞", "城内門番２第２章台詞", "通行証がないと入れることは出来ない。",
    "ダイン兵士１第５章台詞", "ダイン兵士１第４章台詞", "ダイン兵士１第３章台詞", "ダイン兵士２第４章台詞",
    "ダイン兵士２第２章台詞", "ダイン兵士３第４章台詞", "ダイン兵士３第２章台詞", "ダイン兵士４第３章台詞",
    "ダイン兵士４第１章台詞", "ダイン兵士５第５章台詞", "ダイン兵士５第１章台詞", "ダイン門番第５章台詞",
    "ダイン門番第４章台詞", "ダイン門番第３章台詞", "ダイン門番第２章台詞", "聖堂門番１", "聖堂門番１第５章台詞",
    "聖堂門番１第４章台詞", "聖堂門番１第３章台詞", "聖堂門番１第２章台詞", "聖堂門番２", "聖堂門番２第５章台詞",
    "聖堂門番２第４章台詞", "聖堂門番２第３章台詞", "聖堂門番２第２章台詞", "墓地門番１", "墓地門番１第５章台詞",
    "墓地門番１第４章台詞", "墓地門番１第３章台詞", "墓地門番１第２章台詞", "墓地門番２", "墓地門番２第５章台詞",
    "墓地門番２第４章台詞", "墓地門番２第３章台詞", "墓地門番２第２章台詞",
};

// Formats a script fills in as it builds, with the name of the key or pad
// button the action button is bound to.
const char* const FilledTexts[] = {";20アクションボタンは'%s'キーです。;20", ";20ゲームパッドでは'%s'です。"};
// Words that stand inside the texts said: a term, the two halves of a title
// that a line break divides, a title and name on a line of its own.
const char* const WordsWithin[] = {"中継ポイント", "【精霊", "】のフィリン", "【氷魔剣】のルカロッタ"};

// A stage of the story: the global flags it has set and what the bag holds
// (a count of items of the id; the pocket filled up for 0).
struct Stage {
  std::map<uint32_t, uint16_t> flags;
  std::vector<std::pair<uint32_t, size_t>> bag;
};

constexpr uint32_t TowerPass = 9409, CastlePass = 9410, GraveyardPass = 9412, TemplePass = 9413;
constexpr uint32_t IronCoin = 1051, SilverCoin = 1052, Sword = 3200, CopperRing = 4103;
constexpr size_t Full = 0;

const std::vector<Stage>& Stages() {
  static const std::vector<std::pair<uint32_t, size_t>> passes = {
      {CastlePass, 1}, {GraveyardPass, 1}, {TemplePass, 1}};
  static const std::vector<Stage> stages = {
      {},
      // The talks off: the street's chapter lines, with and without the passes.
      {{{7, 1}}, {}},
      {{{7, 1}}, passes},
      {{{7, 1}, {13, 1}}, passes},
      {{{7, 1}, {19, 1}}, passes},
      {{{7, 1}, {27, 1}}, passes},
      // The tower guide with the tower's pass: his offer, ready to go, after a
      // loss; the cathedral's guards shown their pass.
      {{}, {{TowerPass, 1}, {TemplePass, 1}}},
      {{{4000, 1}}, {{TowerPass, 1}}},
      {{{4000, 100}}, {{TowerPass, 1}}},
      // The second topic menus; the teacher's lessons all given.
      {{{9001, 1}, {9003, 1}, {9010, 1}, {9002, 5}}, {}},
      // The guild's gossip, stage by stage.
      {{{9004, 1}}, {}},
      {{{9004, 2}}, {}},
      {{{9004, 3}}, {}},
      {{{9004, 4}}, {}},
      {{{9004, 5}}, {}},
      // The other chapter carried over, cleared and not.
      {{{10000, 1}}, {}},
      {{{11998, 1}}, {}},
      // The alchemist met: a silver coin seen, three of each brought.
      {{{9000, 1}}, {{SilverCoin, 1}}},
      {{{9000, 1}}, {{IronCoin, 3}}},
      {{{9000, 1}, {9011, 1}}, {{SilverCoin, 3}}},
      // Pockets full of weapons and rings.
      {{}, {{Sword, Full}, {CopperRing, Full}}},
  };
  return stages;
}

size_t CountInBag(uint32_t id) {
  size_t count = 0;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) count += item->itemId == id ? 1 : 0;
  return count;
}

// The new game's flags and bag, which every call starts from.
struct Start {
  std::map<uint32_t, uint16_t> flags = script_kit::StateSnapshot::Take().globalFlags;
  std::set<uint32_t> bag = [] {
    std::set<uint32_t> serials;
    for (const auto& [serial, item] : GetItemManager()->GetBag()) serials.insert(serial);
    return serials;
  }();
};

// The start with the stage's flags and bag, put back before each call: a
// call may change either as it builds.
void Enter(const Start& start, const Stage& stage) {
  TEventManager& events = *GetEventManager();
  for (const auto& [id, value] : script_kit::StateSnapshot::Take().globalFlags) {
    const auto kept = start.flags.find(id);
    events.SetGlobalFlag(id, kept == start.flags.end() ? 0 : kept->second);
  }
  for (const auto& [id, value] : stage.flags) events.SetGlobalFlag(id, value);
  events.SetLocalFlag(0, 0);
  events.SetLocalFlag(1, 0);
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> gained;
  for (const auto& [serial, item] : items.GetBag()) {
    if (!start.bag.count(serial)) gained.push_back(serial);
  }
  for (const uint32_t serial : gained) items.RemoveFromInventory(serial);
  for (const auto& [id, count] : stage.bag) {
    const uint32_t kind = items.GetItemRecord(id)->kind;
    while (count == Full ? items.HasRoom(kind) : CountInBag(id) < count) {
      if (!items.AddToBag(items.CreateItem(id))) break;
    }
  }
  GetStatusManager()->GetHeroStatus()->SetMoney(50000);
}

// The notices waiting on the banner, taken off it.
void TakeNotices(std::set<std::string>& said) {
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  for (const std::string& text : banner.GetWaiting()) said.insert(text);
  banner.Reset();
}

// Every text the registry's calls file or show under every stage.
std::set<std::string> SaidByTheScripts() {
  std::set<std::string> said;
  const Start start;
  for (const Stage& stage : Stages()) {
    for (const registry_run::Call& call : registry_run::AllCalls()) {
      Enter(start, stage);
      script_kit::FilingLog log;
      log.Call(call.script, call.object, call.argument);
      for (const script_kit::LogEntry& entry : log.Entries()) {
        for (const TCommandNote::Argument& argument : entry.raw) {
          if (argument.kind == TCommandNote::Kind::Text) said.insert(argument.text);
        }
      }
      TakeNotices(said);
    }
  }
  Enter(start, {});
  return said;
}

// True when the text is the format with its one "%s" filled in.
bool Fills(const std::string& format, const std::string& text) {
  const size_t mark = format.find("%s");
  const std::string before = format.substr(0, mark), after = format.substr(mark + 2);
  return text.size() > before.size() + after.size() && text.compare(0, before.size(), before) == 0 &&
         text.compare(text.size() - after.size(), after.size(), after) == 0;
}

class ExactTexts : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
    platform::SetD3DCallLogging(false);
    field_steps::Request(game, SceneTown, "twn00f_00_00a.bmap");
    ASSERT_TRUE(field_steps::StepUntil(
        game, [&] { return game.FrontLoop<TFieldLoop>() != nullptr && !GetEventManager()->IsEventRunning(); }, 600))
        << game.Log();
  }
  void TearDown() override {
    platform::SetD3DCallLogging(true);
    EXPECT_EQ(game.Close(), 0);
  }

  vorn_test::HeadlessGame game;
};

TEST_F(ExactTexts, EveryTextTheScriptsSayIsSaidByteForByte) {
  const std::set<std::string> said = SaidByTheScripts();
  for (const char* text : SaidTexts) EXPECT_EQ(said.count(text), 1u) << text;
  for (const char* format : FilledTexts) {
    bool filled = false;
    for (const std::string& text : said) filled = filled || Fills(format, text);
    EXPECT_TRUE(filled) << format;
  }
  for (const char* word : WordsWithin) {
    bool within = false;
    for (const std::string& text : said) within = within || text.find(word) != std::string::npos;
    EXPECT_TRUE(within) << word;
  }
}

// The notices the game's own code shows, the request board's menu and the
// names the program keeps.
TEST_F(ExactTexts, TheGamesOwnNoticesAndNamesAreItsExactTexts) {
  std::set<std::string> shown;
  TakeNotices(shown);
  shown.clear();
  // Money, and an item given into the bag, past a full pocket and past a
  // full storage.
  TGetMoneyCommand(77).Execute();
  TItemManager& items = *GetItemManager();
  const uint32_t kind = items.GetItemRecord(Sword)->kind;
  items.GiveItem(items.CreateItem(Sword), true, false);
  while (items.HasRoom(kind)) items.AddToBag(items.CreateItem(Sword));
  items.GiveItem(items.CreateItem(Sword), true, false);
  while (items.HasStorageRoom(kind)) items.AddToStorage(items.CreateItem(Sword));
  items.GiveItem(items.CreateItem(Sword), true, false);
  TakeNotices(shown);
  EXPECT_EQ(shown.count("77ベル手に入れた"), 1u);
  EXPECT_EQ(shown.count(items.GetItemRecord(Sword)->name + "を手に入れた"), 1u);
  EXPECT_EQ(shown.count("空きがないので倉庫へ送りました"), 1u);
  EXPECT_EQ(shown.count("アイテムはこれ以上持てないので破棄します"), 1u);

  // A save whose old file cannot be backed up: a folder stands in the backup's place.
  SaveGame();
  const std::filesystem::path backup = game.GameFolder() / "save" / "save00.dat.bak";
  std::filesystem::remove(backup);
  std::filesystem::create_directory(backup);
  TakeNotices(shown);
  SaveGame();
  std::filesystem::remove(backup);
  EXPECT_EQ(GetInterfaceManager()->GetNoticeBanner().GetWaiting(),
            (std::list<std::string>{"ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙの生成に失敗", "セーブ出来ませんでした"}));
  TakeNotices(shown);

  // The map key where the map is not allowed.
  MapAllowedFlag = 0;
  game.PressKey(FieldMapKey);
  game.Step(2);
  game.ReleaseKey(FieldMapKey);
  game.Step(1);
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  const bool refused = banner.GetCurrentText() == "ここでは地図を開けません" ||
                       (!banner.GetWaiting().empty() && banner.GetWaiting().front() == "ここでは地図を開けません");
  EXPECT_TRUE(refused) << banner.GetCurrentText();
  MapAllowedFlag = 1;

  // A request's reward money, told as it is paid.
  TQuestManager& quests = *GetQuestManager();
  quests.AcceptQuest(1);
  quests.pendingMoney = 120;
  script_kit::FilingLog reward;
  reward.Record();
  quests.GiveReward();
  reward.Stop();
  EXPECT_NE(reward.Text().find("TNoticeCommand(\"120ベル手にいてた\")"), std::string::npos) << reward.Text();

  // The request board's first screen, with no request accepted and with one.
  for (const char* entry : {"依頼を見る", "依頼を確認"}) {
    if (std::string(entry) == "依頼を確認") quests.AcceptQuest(1);
    GetEventManager()->BeginEvent();
    GetEventManager()->AddCommand(MakeQuestMenu());
    std::vector<std::string> labels;
    for (int frame = 0; frame < 120 && labels.size() < 3; ++frame) {
      game.Step(1);
      labels.clear();
      for (const TMenuText& text : *GetInterfaceManager()->GetTextList("loot")) labels.push_back(text.text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"ロアール", entry, "取り消す"}));
    for (int frame = 0; frame < 300 && GetEventManager()->IsEventRunning(); ++frame) {
      game.ScriptButtons({frame % 2 == 0 ? 0x20u : 0u});
      game.Step(1);
    }
    EXPECT_FALSE(GetEventManager()->IsEventRunning()) << entry;
  }

  // The names kept: the extra dungeon's, as the field table and the battle
  // loop's floor notice have it, and the key the full-width solidus names.
  EXPECT_EQ(std::string(TBattleLoop::LabyrinthName), "キャロドの迷宮");
  EXPECT_EQ(GetFieldManager()->GetFieldRecords()->at("dun05_01_00.bmap").areaName, "キャロドの迷宮");
  EXPECT_EQ(vornSDK::AppFrame::GetKeyName(226), "＼");
}

}  // namespace
