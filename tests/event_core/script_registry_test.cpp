// The registry's names and bodies, and the argument fields of scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "Event/ScriptArguments.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/niseScript.h"
#include "Global/GameState.h"
#include "event_fixture.h"

namespace event_test {
namespace {

// Fixture whose SetUp fills the script registry after the base class is ready, so the lookups and
// field parsing below run with the scripts registered. Expected names come from the sample game's
// manifest, not from a list kept here.
class ScriptRegistryTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    TScriptManager::RegisterScripts();
  }
  // The names of the sample game's [names script] section.
  static std::vector<std::string> SampleScriptNames() {
    // Cutting the manifest path at its last slash leaves its folder, from which the event manifest
    // is reached. If the file can't be opened the list stays empty, and the size check in the test
    // reports it.
    std::ifstream in(std::string(VORN_SAMPLE_MANIFEST).substr(0, std::string(VORN_SAMPLE_MANIFEST).rfind('/')) +
                     "/manifests/event.manifest");
    std::vector<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '[') {
        // Each header switches the flag on or off, so names under a later section are left out.
        inSection = line == "[names script]";
      } else if (inSection && !line.empty() && line[0] != '#') {
        names.push_back(line);
      }
    }
    return names;
  }
};

TEST_F(ScriptRegistryTest, EveryEventNameYieldsABodyAndFourShareTheEmptyScript) {
  const std::vector<std::string> names = SampleScriptNames();
  ASSERT_EQ(names.size(), 137u) << "the sample names every registered script";
  std::set<ScriptFunc> bodies;
  for (const std::string& name : names) {
    const ScriptFunc script = TScriptManager::GetScript(name);
    ASSERT_NE(script, nullptr) << name;
    bodies.insert(script);
  }
  // The set holds each function pointer once: 137 names, less the four that share a body, plus
  // that one body, gives 134.
  EXPECT_EQ(bodies.size(), 134u) << "133 bodies of their own and the shared empty script";
  for (const char* name : {"Quest", "Befor_Scholar", "Before_Dun10", "Before_ExtraMapIn"}) {
    EXPECT_EQ(TScriptManager::GetScript(name), &niseScript::EmptyScript) << name;
  }
  for (const char* name : {"mapchange", "MAPCHANGE", "MapChange ", "Before_Kaumu", "Befor_TP", ""}) {
    EXPECT_EQ(TScriptManager::GetScript(name), nullptr) << '"' << name << '"';
  }
}

TEST_F(ScriptRegistryTest, NumericFieldsFollowTheDecimalRuleWithWrapAround) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  for (const Case& c : {Case{"  7", 7}, Case{"+7", 7}, Case{"7x", 7}, Case{"0007", 7}, Case{"x7", 0}, Case{"", 0},
                        Case{"4294967295", 0xFFFFFFFFu}, Case{"-1", 0xFFFFFFFFu}, Case{"4294967297", 1}}) {
    // Parsing stops at the first character that is no digit, and large values wrap modulo 2^32:
    // 4294967297 is 2^32 + 1 and reads as 1.
    EXPECT_EQ(ScriptNumber(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_FLOAT_EQ(ScriptFloat("-2.5"), -2.5f);
}

TEST_F(ScriptRegistryTest, AMissingFieldRepeatsTheOneBeforeIt) {
  std::string arguments = "town.bmap:NotFade", field;
  std::vector<std::string> read;
  for (int i = 0; i < 3; ++i) {
    NextScriptField(field, arguments);
    read.push_back(field);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"town.bmap", "NotFade", "NotFade"}));
  arguments = "a:b";
  NextScriptField(field, arguments);
  EXPECT_EQ(field, "a");
  EXPECT_EQ(arguments, "b");
}

}  // namespace
}  // namespace event_test
