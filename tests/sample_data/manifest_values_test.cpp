// The values of manifest text as every adapter of the kit reads and writes
// them: fields and items of a list, numbers written back float for float in
// the fewest digits, whole numbers and colours refused with the entry's place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "sample_world/manifest_values.h"

using namespace vorn_tools;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The entry the tests below share. Its file, line and name come back in the expected messages as
// "sample/game.manifest:12: " and "hall.msh: ", so a change here must be made there too.
ManifestEntry Entry() {
  ManifestEntry entry;
  entry.kind = "mesh";
  entry.name = "hall.msh";
  entry.place = {"sample/game.manifest", 12};
  return entry;
}

// The message the call throws, "" when it throws none.
template <class Call>
std::string Refusal(const Call& call) {
  // Only a ManifestError becomes text; another kind of exception passes through and fails the test
  // that made the call.
  try {
    call();
  } catch (const ManifestError& error) {
    return error.what();
  }
  // An empty string holds none of the expected fragments, so a call that wrongly accepts its value
  // fails the HasSubstr checks.
  return "";
}

TEST(ManifestValues, FieldsKeepEveryPlaceAndItemsOnlyWhatIsWritten) {
  // Two separators give three fields, the empty one included, so a field's position keeps its
  // meaning; by the same count empty text is one empty field.
  EXPECT_THAT(ManifestFields("1,,2", ','), ElementsAre("1", "", "2"));
  EXPECT_THAT(ManifestFields("", ','), ElementsAre(""));
  EXPECT_THAT(ManifestFields("a:b:", ':'), ElementsAre("a", "b", ""));
  // Items are trimmed and empty ones dropped, while the space inside "box size=1,1,1" stays
  // because only ';' separates here.
  EXPECT_THAT(ManifestItems(" box size=1,1,1 ;; sphere ;", ';'), ElementsAre("box size=1,1,1", "sphere"));
  EXPECT_TRUE(ManifestItems("", ';').empty());
  EXPECT_THAT(ManifestItems("counter  31,-24 turn=90", ' '), ElementsAre("counter", "31,-24", "turn=90"));
}

TEST(ManifestValues, ANumberIsWrittenInTheFewestDigitsThatReadBackAsIt) {
  const struct {
    float value;
    const char* text;  // null: only that it reads back
  } cases[] = {
      {0.1f, "0.1"},   {12.5f, "12.5"}, {-3.0f, "-3"},    {0.0f, "0"},        {-0.0f, "0"},
      {0.2f, "0.2"},   {1e-7f, "1e-07"}, {1.0f / 3, nullptr}, {14.66f + 1e-6f, nullptr},
      {123456.789f, nullptr}, {std::numeric_limits<float>::max(), nullptr}, {std::numeric_limits<float>::denorm_min(), nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = ManifestNumberText(c.value);
    // The comparison is exact, with no tolerance. Negative zero passes as "0" because the two
    // zeros compare equal.
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
    if (c.text != nullptr) EXPECT_EQ(text, c.text);
    // No shorter text would do.
    if (text.find('e') == std::string::npos && text.find('.') != std::string::npos && text.size() > 3) {
      // Cutting the last character of "12.5" leaves "12.", which reads as 12 and not 12.5. Text
      // with an exponent is passed over, since its last character belongs to the exponent.
      const std::string shorter = text.substr(0, text.size() - 1);
      EXPECT_NE(std::strtof(shorter.c_str(), nullptr), c.value) << text;
    }
  }
  EXPECT_EQ(ManifestColourText(0xA07030), "#a07030");
  // The top byte 0xFF is left out and the leading zeros are kept, so there are six digits.
  EXPECT_EQ(ManifestColourText(0xFF000102), "#000102");
}

TEST(ManifestValues, ValuesAreReadAndFaultsNamedWithTheEntrysPlace) {
  const ManifestEntry entry = Entry();
  EXPECT_EQ(ParseManifestFloat(entry, "doors", "2.4"), 2.4f);
  EXPECT_THAT(ParseManifestFloats(entry, "at", "1,-2,3.5", 3), ElementsAre(1.0f, -2.0f, 3.5f));
  EXPECT_EQ(ParseManifestWhole(entry, "events", "0x10"), 16u);
  EXPECT_EQ(ParseManifestWhole(entry, "floors", "49", 99), 49u);
  EXPECT_EQ(ParseManifestColour(entry, "wall", "#D8C8A8"), 0xD8C8A8u);
  const struct {
    // Filled while the table is built, so every refused call has already run before the loop looks
    // at a message.
    std::string message;
    const char* says;
  } cases[] = {
      {Refusal([&] { ParseManifestFloat(entry, "doors", "2,4"); }), "hall.msh: doors: \"2,4\" is not a number"},
      {Refusal([&] { ParseManifestFloat(entry, "doors", ""); }), "\"\" is not a number"},
      {Refusal([&] { ParseManifestFloats(entry, "at", "1,2", 3); }), "at: \"1,2\" is not x,y,z"},
      {Refusal([&] { ParseManifestFloats(entry, "at", "1,2,3,", 3); }), "\"1,2,3,\" is not x,y,z"},
      {Refusal([&] { ParseManifestFloats(entry, "area", "1,2,3", 4); }), "is not 4 numbers separated by ','"},
      {Refusal([&] { ParseManifestWhole(entry, "events", "-1"); }), "events: \"-1\" is not a whole number"},
      {Refusal([&] { ParseManifestWhole(entry, "floors", "100", 99); }), "is not a whole number from 0 to 99"},
      {Refusal([&] { ParseManifestColour(entry, "wall", "#d8c8a"); }), "hall.msh: wall=#d8c8a is not a colour"},
      {Refusal([&] { ParseManifestColour(entry, "wall", "#-1c8a8"); }), "is not a colour"},
      {Refusal([&] { ParseManifestColour(entry, "wall", "red"); }), "wall=red is not a colour #rrggbb"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(c.message, HasSubstr("sample/game.manifest:12: ")) << c.says;
    EXPECT_THAT(c.message, HasSubstr(c.says));
  }
}

TEST(ManifestValues, AnOptionsNumberStandsWithinItsRange) {
  ManifestEntry entry = Entry();
  EXPECT_EQ(ManifestNumber(entry, "height", 3.8, 0.5, 50), 3.8);
  entry.options["height"] = "4.5";
  EXPECT_EQ(ManifestNumber(entry, "height", 3.8, 0.5, 50), 4.5);
  // Above the range, below it, a number with a tail, and an option that is present but empty: the
  // last is refused too and does not fall back to 3.8.
  for (const char* wrong : {"51", "0.4", "4.5m", ""}) {
    entry.options["height"] = wrong;
    EXPECT_THAT(Refusal([&] { ManifestNumber(entry, "height", 3.8, 0.5, 50); }),
                HasSubstr(std::string("hall.msh: height=") + wrong + " is not a number from"));
  }
}

}  // namespace
