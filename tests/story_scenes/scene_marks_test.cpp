// The marks the story scenes call for, held by the dialogue check: each
// scene's own log passes, and the same log with one called-for mark taken
// out or bent fails, naming the rule.
#include <gtest/gtest.h>

#include <functional>

#include "scene_worlds.h"

namespace {

struct Case {
  const char* what;
  std::function<script_kit::ScriptWorld()> world;
  const char* script;
  uint32_t caller;
  const char* said;    // a text the scene files
  const char* bent;    // the same text with the mark taken out
  const char* broken;  // the rule the check names
};

const Case Cases[] = {
    {"the informant's look on page 2", story_test::InformantWorld, "Event_00", 0, ";20見ない顔だな。;40",
     ";20見ない顔だな。;20", "page 2 holds no pause of 40"},
    {"the informant's long look on page 12", story_test::InformantWorld, "Event_00", 0,
     ";40手間を取らせてすまなかった。;20", ";20手間を取らせてすまなかった。;20", "page 12 text 2 opens with \";40\""},
    {"the comma after the hero's name", story_test::ScholarWorld, "Event_01", 0, ";20ミルドーレさん、",
     ";20ミルドーレさん", "page 7 text 3 ends with \"、\""},
    {"a closing ellipsis of four marks", story_test::TavernWorld, "Event_07", 50002,
     ";20よう、;15無事に戻ってきたみたいだな;5、;5、;5、;5。", ";20よう、;15無事に戻ってきたみたいだな;5、;5、;5。",
     "closing ellipsis \";5、;5、;5。\""},
    {"the hero's silence held 40 steps", story_test::TavernWorld, "Event_07", 50002, ";20、;5、;5、;5。;40",
     ";20、;5、;5、;5。;20", "wordless line 3 \";20、;5、;5、;5。;20\""},
};

TEST(SceneMarks, EachSceneKeepsTheMarksItCallsForAndLosingOneFails) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    const script_kit::ScriptWorld world = c.world();
    vorn_test::HeadlessGame game{world.GameOptions()};
    ASSERT_TRUE(script_kit::EnterWorld(game, world)) << game.Log();
    script_kit::FilingLog log;
    log.Call(c.script, c.caller);
    std::vector<script_kit::LogEntry> entries = log.Pending();
    EXPECT_EQ(script_kit::CheckDialogue(entries, c.script), "");
    int found = 0;
    for (script_kit::LogEntry& entry : entries) {
      if (entry.className != "TMessageCommand" || entry.raw.at(0).text != c.said) continue;
      entry.raw.at(0).text = c.bent;
      ++found;
      break;
    }
    ASSERT_EQ(found, 1) << "the scene says " << c.said;
    const std::string problems = script_kit::CheckDialogue(entries, c.script);
    EXPECT_NE(problems.find(c.broken), std::string::npos) << problems;
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
