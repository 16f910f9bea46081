// The tavern as its scripts expect it: its thirteen people (Juo 50001, Lisel
// 50002, Sherad 50003, Delga 50005, Vero 50006, Farogga 50007, Ganze 50009,
// Orlan 50010, Sanrari 50013, the owner 50015, Ruby 50017, Belf 50021 and
// Horus 50023) and someone without words (50000), all of the figure model,
// round the hero in the middle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "support/script/script_kit.h"

namespace tavern_test {

inline script_kit::ScriptWorld World() {
  script_kit::ScriptWorld world;
  world.figures = {script_kit::Figure(50001, {32, 0, -26}),   script_kit::Figure(50002, {35, 0, -27}),
                   script_kit::Figure(50003, {38, 0, -29}),   script_kit::Figure(50005, {29, 0, -27}),
                   script_kit::Figure(50006, {26, 0, -29}),  script_kit::Figure(50007, {26, 0, -32}),
                   script_kit::Figure(50009, {38, 0, -32}),   script_kit::Figure(50010, {38, 0, -35}),
                   script_kit::Figure(50013, {26, 0, -35}), script_kit::Figure(50015, {32, 0, -38}),
                   script_kit::Figure(50017, {35, 0, -37}),  script_kit::Figure(50021, {29, 0, -37}),
                   script_kit::Figure(50023, {36, 0, -30}),   script_kit::Figure(50000, {28, 0, -30})};
  // Sherad can be talked to, so that the earthquake can switch him off.
  world.figures[2].triggerKind = 7;
  world.figures[2].eventText = "Bar";
  return world;
}

class TavernWorldTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, World())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }
  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }

  vorn_test::HeadlessGame game{World().GameOptions()};
};

// The texts the game says exactly: the plates, the questions and labels.
inline const std::vector<std::string> ExactTexts = {
    "能天気なルビ", "【ゴールドトレジャー】ジュオ", "【紅吹雪】リセル", "【漆黒の隻影】シェラド",
    "【盗賊狩り】のデルガ", "【赤鬼】ヴェーロ", "【青鬼】ファロガ", "教えたがりのガンツェ", "読心のオルラン",
    "物知りなサンラーリ", "飲んだくれのベルフ", "地図職人ホルス", "紳士的なロアール", "ミルドーレ",
    ";20何か聞きてぇことでもあるのか？", "デルガについて", "ジュオについて", "リセルについて",
    "ジッタとカジェロについて", "シェラドについて", ";20盗賊のことなら俺達に聞きな。", "骸団について",
    "風雲一派について", "幻魔団について", "ガンツェを雇いますか？", "はい", "いいえ",
    "伝説について何か知りたいことはありますか？", "オルドラド王国の伝説について", "聖王イルウェンについて",
    "王国の末路について", "私になにか御用ですか？", "遺跡発見について", "アビスターナについて", "この街について",
    "リアンツ帝国について", "ゼメア教国について", "ハンターギルドについて", "地図はいかがですか？",
    "イヴァリーの塔の地図（１０００ベル）", "いらない", "ガンツェLv5を仲間にした", ";20", "、;5、;5、;5。"};

// The entry of the log's first command of the class (a default entry when none).
inline script_kit::LogEntry FirstOf(const std::vector<script_kit::LogEntry>& entries, const std::string& className) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const script_kit::LogEntry& entry) { return entry.className == className; });
  return found == entries.end() ? script_kit::LogEntry{} : *found;
}

inline size_t SoundCount(const script_kit::SceneRun& run, uint32_t se) {
  return static_cast<size_t>(
      std::count_if(run.sounds.begin(), run.sounds.end(), [se](const auto& sound) { return sound.second == se; }));
}

}  // namespace tavern_test
