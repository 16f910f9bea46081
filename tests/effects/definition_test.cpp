// Definitions read from written effect files: the keyword table, the object
// parameters, the schedule, and the rows and tables the reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Common/vornException.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectKeyFactory.h"
#include "effect/vornMoveKeys.h"
#include "effect_fixture.h"
#include "formats/hostile_files.h"
#include "support/log_in_temp_dir.h"
#include "test_keys.h"

namespace effects_test {
namespace {

using namespace vorn_tools;
using namespace vornEffect;
using vornSDK::Common::CException;
using vornSDK::Common::CIndexOutOfBoundsException;
using vornSDK::Common::CNullPointerException;
using vornSDK::Common::CRuntimeException;

// Index i here is compared with the factory's keyword i, so a new keyword goes in at the same
// position in both, and the expected count of 58 changes with it. The aliases, such as "PolyMove"
// and "PoryMove", each take an entry of their own.
const char* const kKeywords[] = {
    "AddSceneEffect", "StepAnimation", "Scale", "RandScale", "RandMatrix", "Translation", "Emissive", "Renderer",
    "SetRenderingOrder", "AddEffect", "AddChildEffect", "AddBrotherEffect", "Move", "MoveVector",
    "SetLocalMoveVector", "MovePoint", "AddMovePoint", "AddMoveVector", "AddRandMoveVector", "AddLocalMoveVector",
    "RandMoveVector", "RandLocalMoveVector", "RandMoveVectorPlane", "SetAnimationTime", "MoveSpeed",
    "SetRotationAxis", "SetLocalRotationAxis", "SetRotationAxisFromX", "SetRotationAxisFromY",
    "SetRotationAxisFromZ", "RandRotationAxis", "RandLocalRotationAxis", "SetRotationAngle", "RandRotationAngle",
    "Rotation", "RotationDirection", "TextureAnimation", "LookAt", "SetVertexShader", "SetOrientation", "Smash",
    "PolyMove", "AddWorldPolyMoveVector", "PolyWorldMove", "PolyPointMove", "PolyRotation", "SetPolyDiffuse",
    "SetPolyRotationAxisFromNormal", "PoryMove", "PoryPointMove", "PoryRotation", "SetPoryDiffuse",
    "SetPoryRotationAxisFromNormal", "GroundCollision", "RandGroundCollisionMoveVector", "RandGCMoveVector",
    "SetMoveSpeedScale", "GroundCollisionSmash"};

// Matched by name, so the order is free. A name left out makes the test expect takesFrameCount to
// be false. "MoveVector" is absent while "AddMoveVector" is present, and the two treat records
// past the end differently: the schedule test loads a MoveVector record at frame 7 of 3, while
// RefusedTables expects an AddMoveVector record at frame 2 of 2 to fail.
const char* const kWithFrameCount[] = {"Scale", "RandScale", "Translation", "Emissive", "AddMovePoint",
                                       "AddMoveVector", "AddRandMoveVector", "AddLocalMoveVector", "RandMoveVector",
                                       "RandLocalMoveVector", "SetRotationAngle", "RandRotationAngle",
                                       "TextureAnimation", "AddWorldPolyMoveVector", "SetPolyDiffuse",
                                       "SetPoryDiffuse"};

// Linear search by exact name. A name that isn't in the table gives SIZE_MAX rather than 0, so a
// misspelt alias can't pass for the first keyword.
size_t IndexOf(const std::string& keyword) {
  for (size_t i = 0; i < CEffectKeyFactory::GetKeywordCount(); ++i) {
    if (keyword == CEffectKeyFactory::GetKeyword(i).name) return i;
  }
  return SIZE_MAX;
}

TEST(KeyFactory, KnowsTheFiftyEightKeywordsInOrderWithTheirArguments) {
  // An ASSERT, because the loop below indexes both tables up to 57 and must not run on a table of
  // another size.
  ASSERT_EQ(CEffectKeyFactory::GetKeywordCount(), 58u);
  for (size_t i = 0; i < 58; ++i) {
    SCOPED_TRACE(kKeywords[i]);
    const CEffectKeyFactory::Keyword& keyword = CEffectKeyFactory::GetKeyword(i);
    EXPECT_STREQ(keyword.name, kKeywords[i]);
    bool takesCount = false;
    for (const char* name : kWithFrameCount) takesCount |= std::string(name) == kKeywords[i];
    EXPECT_EQ(keyword.takesFrameCount, takesCount);
  }
  // 58 is the first index past the end, as the valid ones run from 0 to 57.
  EXPECT_THROW(CEffectKeyFactory::GetKeyword(58), CIndexOutOfBoundsException);
}

TEST(KeyFactory, AliasesMakeTheSameClass) {
  const std::pair<const char*, const char*> aliases[] = {
      {"AddSceneEffect", "AddEffect"},          {"PolyMove", "PoryMove"},
      {"PolyPointMove", "PoryPointMove"},       {"PolyRotation", "PoryRotation"},
      {"SetPolyDiffuse", "SetPoryDiffuse"},     {"SetPolyRotationAxisFromNormal", "SetPoryRotationAxisFromNormal"},
      {"RandGroundCollisionMoveVector", "RandGCMoveVector"}};
  for (const auto& [a, b] : aliases) {
    SCOPED_TRACE(a);
    // Equal creators mean the same class. Two null creators would compare equal as well;
    // EveryKeywordHasAKeyClass rules that out.
    EXPECT_EQ(CEffectKeyFactory::GetKeyword(IndexOf(a)).create, CEffectKeyFactory::GetKeyword(IndexOf(b)).create);
  }
}

TEST(KeyFactory, EveryKeywordHasAKeyClass) {
  // The names are gathered into one string, so a single failure lists all the keywords without a
  // creator instead of stopping at the first.
  std::string missing;
  for (size_t i = 0; i < CEffectKeyFactory::GetKeywordCount(); ++i) {
    if (CEffectKeyFactory::GetKeyword(i).create == nullptr) missing += std::string(" ") + kKeywords[i];
  }
  EXPECT_EQ(missing, "");
}

TEST(KeyFactory, UnknownNameCreatesNothingAndLeavesTheStream) {
  CEffectKeyFactory factory;
  EffectKeyList keys;
  auto stream = vorn_test::MemoryStreamOf(Bytes{1, 2, 3});
  // The keyword is "Move", so the lower-case name also shows that matching is case-sensitive. The
  // stream must still stand at 0 afterwards, which lets a caller report or retry the row from its
  // start.
  EXPECT_FALSE(factory.CreateKey(keys, stream, "move", 10));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(stream.Tell(), 0u);
}

TEST(Definition, ScheduleListsActiveKeysPerFrameInRowOrder) {
  EffectWorld world;
  world.Load({NullTable(4, 3, {MakeVectorRow("MoveVector", {{1, {1, 0, 0}}, {7, {1, 0, 0}}}), MakeMoveRow()})});
  auto definition = world.manager.GetDefinition(4);
  ASSERT_EQ(definition->GetKeys().size(), 2u);
  EXPECT_EQ(typeid(*definition->GetKeys()[0]), typeid(CMoveVectorKey));
  EXPECT_EQ(typeid(*definition->GetKeys()[1]), typeid(CMoveKey));
  // Entry f lists the indices of the keys active on frame f. The Move key, index 1, is active on
  // all three frames, and the MoveVector key, index 0, on frame 1, where it comes first because
  // its row does. Its record at frame 7 lies past the 3 frames and adds nothing. The object name
  // row isn't a key and takes no index.
  const EffectSchedule expected{{1}, {0, 1}, {1}};
  EXPECT_EQ(*definition->GetSchedule(), expected);
  EXPECT_EQ(definition->GetTableId(), 4u);
  EXPECT_EQ(definition->GetFrameCount(), 3);
  EXPECT_EQ(definition->GetKind(), CEffectDefinition::KindNull);
  EXPECT_TRUE(definition->IsReady());
}

TEST(Definition, FrameCountZeroGivesAnEmptyScheduleAndAnEffectThatEndsAtOnce) {
  EffectWorld world;
  world.Load({NullTable(1, 0, {MakeMoveRow()})});
  EXPECT_TRUE(world.manager.GetDefinition(1)->GetSchedule()->empty());
  auto effect = world.Play(1);
  // With no frame to play, the first Update already finishes the effect and takes it off the
  // running list.
  world.manager.Update();
  EXPECT_TRUE(effect->IsFinished());
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
}

TEST(Definition, ObjectParametersKeepTheFirstValueOfANumber) {
  // Built by hand because NullTable would add an object name row of its own in front. Parameter 1
  // occurs three times, as 0.5 and 9 in the first row and 7 in the second, and the first one, 0.5,
  // must win both within a row and across rows. Parameter 5 occurs just in the second row and is
  // still merged in.
  EffectTable table{3, "fx", 1, {}};
  table.rows.push_back(MakeObjectNameRow({{0, "null"}, {1, "0.5"}, {1, "9"}}));
  table.rows.push_back(MakeObjectNameRow({{1, "7"}, {5, "extra"}}));
  EffectWorld world;
  world.Load({table});
  auto definition = world.manager.GetDefinition(3);
  EXPECT_FLOAT_EQ(definition->GetScale(), 0.5f);
  EXPECT_EQ(definition->GetParameters().at(1), "0.5");
  EXPECT_EQ(definition->GetParameters().at(5), "extra");
  EXPECT_EQ(definition->GetModel(), nullptr);
}

TEST(Definition, ParameterNumbers) {
  // Both parsers skip leading blanks, read the longest number at the front and ignore the rest.
  // The integer parser stops at the point, so "  -2.5e1xyz" is -25 as a float but -2 as an
  // integer. "1e" has no exponent digits and counts as 1, "0x10" stops at the x and gives 0, and
  // "inf" is no number here, unlike in strtof.
  const struct {
    const char* text;
    float asFloat;
    int32_t asInteger;
  } cases[] = {{"0.5", 0.5f, 0},  {"  -2.5e1xyz", -25.0f, -2}, {"abc", 0.0f, 0}, {"+3", 3.0f, 3},
               {"1e", 1.0f, 1},   {"-1", -1.0f, -1},          {".25", 0.25f, 0}, {"0x10", 0.0f, 0},
               {"inf", 0.0f, 0}, {"", 0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(ParseDefinitionFloat(c.text), c.asFloat);
    EXPECT_EQ(ParseDefinitionInteger(c.text), c.asInteger);
  }
}

// Each table makes Load fail with a clear exception instead of a definition
// read from a misaligned or damaged row.
TEST(Definition, RefusedTables) {
  // The message is a piece of text expected somewhere in the exception. The bad table has id 1 in
  // each case, which the log check below relies on. TimelineRecordAtTheFrameCount puts its record
  // at frame 2 of a 2-frame table, the first frame out of range after 0 and 1.
  const struct {
    const char* name;
    EffectTable table;
    const char* message;
  } cases[] = {
      {"UnknownRow", NullTable(1, 2, {MakeCountRow("Wobble")}), "unknown key row \"Wobble\""},
      {"ObjectNameInOtherCase", NullTable(1, 2, {MakeStringRow("objectname", {{0, "null"}})}),
       "unknown key row \"objectname\""},
      {"RowOfAnotherLayout",
       NullTable(1, 2, {MakeFloatRow("MoveVector", 1, {{0, {1}}, {1, {2}}, {1, {3}}}), MakeMoveRow()}), ""},
      {"MoveSpeedOfTwoTypes", NullTable(1, 2, {MakeFloatRow("MoveSpeed", 2, {{0, {1, 2}}})}), "MoveSpeed row"},
      {"TimelineRecordAtTheFrameCount", NullTable(1, 2, {MakeVectorRow("AddMoveVector", {{2, {1, 0, 0}}})}),
       "out of Index"},
      {"NoKind", EffectTable{1, "fx", 2, {MakeObjectNameRow({{1, "x"}})}}, "parameter 0 missing"},
      {"UnknownKind", EffectTable{1, "fx", 2, {MakeObjectNameRow({{0, "sprite"}})}}, "unknown object kind"},
      {"MshWithoutModel", EffectTable{1, "fx", 2, {MakeObjectNameRow({{0, "msh"}})}}, "parameter 1 missing"},
      {"MshAniWithoutCells", EffectTable{1, "fx", 2, {MakeObjectNameRow({{0, "msh_ani"}, {1, "m.msh"}})}},
       "parameter 2 missing"},
      {"MshAniWithZeroCells",
       EffectTable{1, "fx", 2,
                   {MakeObjectNameRow({{0, "msh_ani"}, {1, "m.msh"}, {2, "4"}, {3, "0"}, {4, "-1"}})}},
       "cell count 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EffectWorld world;
    // A good definition 9 is loaded first, so that the check at the end can tell whether the
    // failed Load removed it.
    world.Load({NullTable(9, 1, {})});
    // The log keeps growing over the cases, so the text before this length is cut off and a line
    // from an earlier case can't satisfy this one.
    const size_t logStart = vorn_test::ReadLog().size();
    try {
      world.Load({c.table});
      // ADD_FAILURE lets the loop go on; FAIL would return from the test and skip the remaining
      // cases.
      ADD_FAILURE() << "loaded";
    } catch (const CException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    const std::string added = vorn_test::ReadLog().substr(logStart);
    EXPECT_NE(added.find("effect definition 1"), std::string::npos) << added;
    EXPECT_FALSE(world.manager.HasDefinition(9));  // Load dropped the old ones first
  }
}

TEST(Definition, TrackOfTheLongestDefinitionIsFilledFromItsTwoKeys) {
  // 65,535 frames with angle keys at the first and the last: one pass fills
  // them (a frame-by-frame search for the keys took seconds).
  EffectWorld world;
  auto stream = vorn_test::MemoryStreamOf(LongTrackEffectFile());
  world.manager.Load(stream);
  const auto definition = world.manager.GetDefinition(1);
  ASSERT_EQ(definition->GetSchedule()->size(), 65535u);
  // Frames between the two keys count as active too, since the track holds an interpolated angle
  // for them.
  for (const uint16_t f : {0, 1, 40000, 65534}) EXPECT_TRUE(definition->GetKeys()[0]->IsActiveAt(f)) << f;
  auto fx = world.Play(1);
  // The last key's angle in radians. 65,535 frames have 65,534 steps between them, so each step is
  // about one degree: frame 2 expects about 0.0349. The comparison below is exact, so the expected
  // value is worked out in long double and rounded to float once, at the end.
  const long double last = 65534.0f * 0.017453292f;
  for (int f = 0; f < 3; ++f) {
    world.manager.Update();
    EXPECT_EQ(*CEffect::RotationAngleOf(*fx), static_cast<float>(last / 65534 * f)) << f;
  }
}

TEST(Definition, TruncatedRowIsRefused) {
  MtaImage image = WriteEffectMta({NullTable(1, 4, {MakeVectorRow("MoveVector", {{0, {1, 2, 3}}})})});
  // KeyNum of the row: behind its name (u16 length, "MoveVector" and NUL) and
  // its type block of 5 bytes.
  const size_t keyNum = image.rowOffsets[0][1] + 2 + 11 + 5;
  // The count is two bytes, low byte first, so the row now claims 255 records where one was
  // written, and the reader runs out of data.
  image.bytes[keyNum] = 0xFF;
  image.bytes[keyNum + 1] = 0x00;
  auto stream = vorn_test::MemoryStreamOf(image.bytes);
  vornEffect::CEffectManager manager;
  EXPECT_THROW(manager.Load(stream), CRuntimeException);
  EXPECT_FALSE(manager.HasDefinition(1));
}

TEST(Definition, StreamThatIsNoDocumentIsRefused) {
  EffectWorld world;
  // Loaded so that the count of 0 below proves that a refused stream also drops the definitions
  // that were there before.
  world.Load({NullTable(1, 1, {})});
  auto stream = vorn_test::MemoryStreamOf(ToBytes("not an effect file"));
  EXPECT_THROW(world.manager.Load(stream), CRuntimeException);
  EXPECT_EQ(world.manager.GetDefinitionCount(), 0u);
}

TEST(Definition, IdNotInTheFileRaisesNamingIt) {
  EffectWorld world;
  world.Load({NullTable(1, 1, {}), NullTable(5, 1, {})});
  try {
    // 3 falls into the gap between the ids 1 and 5, and 6 lies past the highest id; both must
    // raise.
    world.manager.GetDefinition(3);
    FAIL() << "found";
  } catch (const CNullPointerException& e) {
    EXPECT_NE(std::string(e.what()).find("effect definition 3"), std::string::npos);
  }
  EXPECT_THROW(world.manager.GetDefinition(6), CNullPointerException);
}

TEST(Definition, SecondLoadReplacesEveryDefinitionAndFinishesTheEffects) {
  EffectWorld world;
  world.Load({NullTable(1, 10, {}), NullTable(2, 10, {})});
  auto effect = world.Play(1);
  world.Load({NullTable(2, 3, {}), NullTable(8, 3, {})});
  EXPECT_TRUE(effect->IsFinished());
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
  EXPECT_FALSE(world.manager.HasDefinition(1));
  // Id 2 is in both files. A frame count of 3 instead of 10 shows that the new table replaced the
  // old one.
  EXPECT_EQ(world.manager.GetDefinition(2)->GetFrameCount(), 3);
  EXPECT_TRUE(world.manager.HasDefinition(8));
}

TEST(Definition, DerivedFactoryKeywordsComeFirst) {
  // The records of the test keys are shared between tests, and this test doesn't use the Effects
  // fixture that resets them, so frames applied in an earlier test would show up in AppliedFrames.
  ResetTestKeys();
  EffectWorld world;
  world.Load({NullTable(1, 2, {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeMoveRow()})},
             new CTestKeyFactory(true));
  auto effect = world.Play(1);
  const auto seen = world.Run(effect, 2);
  // With the built-in Move the effect would stand at x = 2 after two updates.
  EXPECT_FLOAT_EQ(seen[1].position.x, 0.0f);  // the factory's "Move" counts instead of moving
  EXPECT_EQ(CTestCountKey::AppliedFrames(), (std::vector<uint16_t>{0, 1}));
}

}  // namespace
}  // namespace effects_test
