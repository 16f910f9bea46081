// The check that every person has a face and hair of their own: a record
// that draws a figure with a head in a tinted texture (which paints face,
// hair and clothes in one colour) is refused, and so is a palette figure
// drawn with a texture that is no colour set or whose skin or hair is its
// clothes' colour, and a model whose own colours or texture do the same.
// Greys, figures without a head and a person's own colours pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_checks/figure_colour_check.h"
#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

const std::string kTextures =
    "[archive main.cr]\n"
    "texture kit.ptx/white fill=flat size=8x8 colour=#ffffff\n"
    "texture kit.ptx/grey fill=flat size=8x8 colour=#808078\n"
    "texture people.ptx/pink fill=flat size=8x8 colour=#f080a0\n"
    "texture people.ptx/dusk fill=gradient size=8x8 from=#ffffff to=#30a070\n"
    "texture people.ptx/nisty fill=figure size=16x16 colour=#f080a0 trim=#f8e0e8 skin=#f4d0b0 hair=#c06830\n"
    "texture people.ptx/flushed fill=figure size=16x16 colour=#f080a0 skin=#f08898 hair=#c06830\n"
    "texture people.ptx/dyed fill=figure size=16x16 colour=#30a070 hair=#38a878\n"
    "pev people.pev\n";

// Each call has a folder of its own, so no case sees another's models or records. Empty records
// leave a table of only its header, and a problem can then come only from a model.
std::vector<std::string> Check(const std::string& models, const std::string& records) {
  SampleFolder sample;
  const std::string manifest = kTextures + models;
  const std::string table = "Id:u32\tName:text\tMesh:text\tTexture:text\n" + records;
  sample.Write("game.manifest", std::u8string(manifest.begin(), manifest.end()));
  sample.Write("events/people.tsv", std::u8string(table.begin(), table.end()));
  std::vector<std::string> problems;
  vorn_tools::CheckFigureColours(sample.Load(), problems);
  return problems;
}

// None of these models may be a problem by itself: the passing records expect an empty list and
// the refused ones exactly one problem. The man is painted by colours over white, the woman by a
// palette, and the chest has no head.
const std::string kModels = "model man.tob figure=person texture=kit.ptx/white colour=#4070c0 hair=#806030\n"
                            "model woman.tob figure=woman palette=yes texture=people.ptx/nisty\n"
                            "model chest.tob figure=chest texture=kit.ptx/white\n";

// A near match counts as the same colour: flushed skin #f08898 is 8 off the clothes' #f080a0 in
// green and in blue, and dyed hair #38a878 is 8 off #30a070 in each channel. The gradient is
// reported by the colour it ends in, #30a070, not by its white start. Grey #808078 passes though
// its blue is 8 lower than the rest.
TEST(FigureColourCheck, ARecordDrawingAPersonsFaceInItsClothesColourIsRefused) {
  struct Case {
    std::string record;
    std::string refused;  // what the problem says, empty when it passes
  } cases[] = {
      {"9\tnisty\tman.tob\tpeople.ptx/pink\n",
       "people.pev record 9 (nisty): draws the person man.tob so that the texture people.ptx/pink (#f080a0) paints "
       "face, hair and clothes in one colour"},
      {"10\tallen\tman.tob\tpeople.ptx/dusk\n",
       "people.pev record 10 (allen): draws the person man.tob so that the texture people.ptx/dusk (#30a070)"},
      {"9\tnisty\twoman.tob\tpeople.ptx/pink\n",
       "record 9 (nisty): draws the person woman.tob so that the texture people.ptx/pink is no colour set"},
      {"9\tnisty\twoman.tob\tpeople.ptx/flushed\n",
       "record 9 (nisty): draws the person woman.tob so that its skin #f08898 is its clothes' colour #f080a0"},
      {"10\tallen\twoman.tob\tpeople.ptx/dyed\n",
       "record 10 (allen): draws the person woman.tob so that its hair #38a878 is its clothes' colour #30a070"},
      {"9\tnisty\twoman.tob\tpeople.ptx/nisty\n", ""},
      {"1\tplain\tman.tob\tkit.ptx/white\n", ""},
      {"2\tdim\tman.tob\tkit.ptx/grey\n", ""},
      {"3\town\tman.tob\t\n", ""},
      {"4\tbox\tchest.tob\tpeople.ptx/pink\n", ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = Check(kModels, c.record);
    // A passing case has to leave the loop body here, since the checks below want exactly one
    // problem.
    if (c.refused.empty()) {
      EXPECT_THAT(problems, testing::IsEmpty()) << c.record;
      continue;
    }
    // This has to be an assertion that stops the test, because problems[0] is read next and would
    // not exist in an empty list.
    ASSERT_EQ(problems.size(), 1u) << c.record;
    EXPECT_THAT(problems[0], testing::HasSubstr(c.refused));
    EXPECT_THAT(problems[0], testing::HasSubstr("people.tsv:2")) << "where the record is written";
  }
}

// Here the record table is empty and the model line alone is judged. The scholar gives no hair,
// yet hair #503020 is still compared with the clothes. The informant's white colour does not save
// it from the pink texture, while the slime and the hero's body part may wear that same pink.
TEST(FigureColourCheck, APersonsModelNeedsSkinAndHairApartFromItsClothes) {
  struct Case {
    std::string model;
    std::string refused;
  } cases[] = {
      {"model a.tob figure=woman texture=kit.ptx/white colour=#f080a0 skin=#f08898 hair=#c06830",
       "a.tob: its skin #f08898 is its clothes' colour #f080a0"},
      {"model a.tob figure=scholar texture=kit.ptx/white colour=#503020", "a.tob: its hair #503020 is its clothes' colour"},
      {"model a.tob figure=informant texture=people.ptx/pink colour=#ffffff",
       "a.tob: the texture people.ptx/pink (#f080a0) paints face, hair and clothes in one colour"},
      {"model a.tob figure=person palette=yes texture=kit.ptx/white",
       "a.tob: the texture kit.ptx/white is no colour set (fill=figure)"},
      {"model a.tob figure=woman texture=kit.ptx/white colour=#f080a0 trim=#f8e0e8 hair=#c06830 skin=#f4d0b0", ""},
      {"model a.tob figure=person palette=yes texture=people.ptx/nisty", ""},
      {"model a.tob figure=slime texture=people.ptx/pink colour=#f080a0", ""},
      {"model a.tob figure=hero part=body texture=people.ptx/pink", ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = Check(c.model + "\n", "");
    if (c.refused.empty()) {
      EXPECT_THAT(problems, testing::IsEmpty()) << c.model;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.model;
    EXPECT_THAT(problems[0], testing::HasSubstr(c.refused));
    EXPECT_THAT(problems[0], testing::HasSubstr("game.manifest:10")) << "where the model is written";
  }
}

}  // namespace
