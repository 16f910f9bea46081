// The character entries of the generator: models, motion lists, cloth models
// and effect definitions, their option faults, and the files they make.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/vornMemoryStream.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "Utility/vornMtaInfo.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

// Each case loads a manifest of one entry in a sample folder of its own and expects the given
// words somewhere in the load's error, so the text around them is left open.
TEST(CharacterEntries, RefuseOptionsTheyDoNotTake) {
  // Motions are numbered from 0, so with count=3 the last is motion 2 and a lengths= item for
  // motion 3 is refused. A range needs both ends in rising order: 2-1, 4-2 and the open 2- all
  // fail, as does the negative frame -3. Zero is refused for count=, nodes=, frames= and a
  // motion's length alike.
  struct Case {
    std::u8string entry;
    const char* error;
  } cases[] = {
      {u8"model a.tob poses=17", "a.tob: poses=17 is not a number"},
      {u8"model a.tob colour=#ffffff", "unknown option colour="},
      {u8"motions a.ani", "the option frames= is missing"},
      {u8"motions a.ani frames=10,0", "frames=10,0 is not a list of frame counts"},
      {u8"motions a.ani frames=10 count=0", "count=0 is not a number"},
      {u8"motions a.ani frames=10 count=3 lengths=\"1:0\"", "lengths= item \"1:0\" is not motion:frames"},
      {u8"motions a.ani frames=10 count=3 lengths=\"2-1:5\"", "lengths= item \"2-1:5\" is not motion:frames"},
      {u8"motions a.ani frames=10 count=3 lengths=\"3:5\"", "lengths= names motion 3 past the 3 motions"},
      {u8"motions a.ani frames=10 keys=\"0:Translation:4-2:0,0,-0.1\"", "is not motion:Kind:frame:value"},
      {u8"motions a.ani frames=10 keys=\"0:Translation:2-:0,0,-0.1\"", "is not motion:Kind:frame:value"},
      {u8"motions a.ani frames=10 keys=\"0:Translation:-3:0,0,-0.1\"", "is not motion:Kind:frame:value"},
      {u8"cloth a.exm nodes=0", "nodes=0 is not a number"},
      {u8"effect effect.mta/x", "an effect is named <file>.mta/<id>"},
      {u8"effect effect.dat/3", "an effect is named <file>.mta/<id>"},
      {u8"effect effect.mta/3 frames=0", "frames=0 is not a number"},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", u8"[archive main.cr]\n" + c.entry + u8"\n");
    // The entry is printed with a failure because the error text does not tell the cases apart:
    // the three faulty keys= entries share one message.
    EXPECT_THAT(sample.LoadError(), ::testing::HasSubstr(c.error)) << sample_data_test::Utf8(c.entry);
  }
}

// The missing texture does not stop the load; the cross-reference check reports it afterwards,
// from the loaded sources. Contains leaves room for other problems in the list, so this test does
// not claim that the rest of the manifest is consistent.
TEST(CharacterEntries, AModelsTextureMustExistAndEffectIdsAreNamed) {
  SampleFolder sample;
  sample.Write("game.manifest", u8"[archive main.cr]\nmodel a.tob texture=p.ptx/gone\neffect effect.mta/278\n");
  const vorn_tools::SampleGameSources sources = sample.Load();
  const std::vector<std::string> problems = vorn_tools::CheckCrossReferences(sources);
  EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("a.tob, texture: no texture \"p.ptx/gone\"")));
  // CollectNameSpaces needs a list to report into; this test looks at the name spaces alone and
  // leaves that list unread.
  std::vector<std::string> ignored;
  const vorn_tools::NameSpaces spaces = vorn_tools::CollectNameSpaces(sources, ignored);
  // One effect line provides two names: its bare id, 278, in the space "effect", and the file that
  // holds it, effect.mta, in the space "file".
  EXPECT_EQ(spaces.at("effect").count("278"), 1u);
  EXPECT_EQ(spaces.at("file").count("effect.mta"), 1u);
}

TEST(CharacterEntries, MakeMotionListsClothAndOneEffectFileOfEveryDefinition) {
  SampleFolder sample;
  // The two effect lines share a file name but have a model line between them, so the test also
  // shows that definitions need not be neighbours to end up in the same file.
  sample.Write("game.manifest", u8"[archive main.cr]\n"
                                u8"motions m.ani frames=10,4 count=5 lengths=\"1-2:7\"\n"
                                u8"cloth c.exm nodes=3\n"
                                u8"effect effect.mta/278 frames=20\n"
                                u8"model a.tob poses=3\n"
                                u8"effect effect.mta/681\n");
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  using namespace vornSDK;
  VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
  ASSERT_TRUE(archive->Open((sample.Game() / "main/cr/main.cr").string()));
  Utility::CFileSystemManager files;
  files.AddFileSystem(archive);

  const auto motions = files.OpenByName("m.ani");
  ASSERT_TRUE(motions);
  const auto list = DX8::CMeshAnimation::Create(motions, "m.ani", {{"P0", 0}, {"P1", 1}});
  // The two values of frames= are dealt out in turn until count= is reached: 10, 4, 10, 4, 10.
  // Then lengths= puts 7 over motions 1 and 2, both ends included, which leaves 10, 7, 7, 4, 10.
  ASSERT_EQ(list->GetMotionCount(), 5u);
  EXPECT_EQ(list->GetMotion(0).GetFrameCount(), 10u);
  EXPECT_EQ(list->GetMotion(1).GetFrameCount(), 7u) << "lengths=";
  EXPECT_EQ(list->GetMotion(2).GetFrameCount(), 7u) << "lengths=";
  EXPECT_EQ(list->GetMotion(3).GetFrameCount(), 4u);
  EXPECT_EQ(list->GetMotion(4).GetFrameCount(), 10u);

  const auto cloth = files.OpenByName("c.exm");
  ASSERT_TRUE(cloth);
  const DX8::CExtensionFrame frames(*cloth, nullptr, "exmdef");
  EXPECT_EQ(frames.GetFrames().size(), 3u);
  EXPECT_EQ(frames.GetPoseCount(), 2u);

  const auto effects = files.OpenByName("effect.mta");
  ASSERT_TRUE(effects);
  const Utility::MtaInfo document(*effects);
  // Both definitions must be in the one document; had the second line replaced the first, the
  // count would be 1 and table 278 would be missing.
  EXPECT_EQ(document.GetTableCount(), 2u);
  EXPECT_NE(document.GetTable(278), nullptr);
  EXPECT_NE(document.GetTable(681), nullptr);
}

// Motion files of a manifest line, read back from the archive the generator writes.
std::string MotionBytes(const std::u8string& line) {
  SampleFolder sample;
  sample.Write("game.manifest", u8"[archive main.cr]\n" + line + u8"\n");
  vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CRFileSystem> archive(new vornSDK::Utility::CRFileSystem);
  // This has to be EXPECT: the ASSERT macros return without a value, which does not compile in a
  // function that returns a string.
  EXPECT_TRUE(archive->Open((sample.Game() / "main/cr/main.cr").string()));
  vornSDK::Utility::CFileSystemManager files;
  files.AddFileSystem(archive);
  const auto motions = files.OpenByName("m.ani");
  // A missing file gives an empty string. Two such results would compare equal, so a caller that
  // compares them must also check that one is not empty.
  if (!motions) return "";
  std::string bytes(motions->GetSize(), '\0');
  motions->Read(bytes.data(), bytes.size());
  return bytes;
}

TEST(CharacterEntries, AKeyOverAFrameRangeIsThatKeyOnEachFrame) {
  // The range 2-4 takes in both ends and stands for frames 2, 3 and 4, as the second manifest line
  // spells out. The AddHit key after it is the same in both, so the bytes can differ through the
  // range alone.
  const std::string ranged = MotionBytes(u8"motions m.ani frames=10,6 keys=\"1:Translation:2-4:0,0,-0.05;1:AddHit:5:1\"");
  const std::string listed = MotionBytes(
      u8"motions m.ani frames=10,6 keys=\"1:Translation:2:0,0,-0.05;1:Translation:3:0,0,-0.05;"
      u8"1:Translation:4:0,0,-0.05;1:AddHit:5:1\"");
  EXPECT_FALSE(ranged.empty());
  EXPECT_EQ(ranged, listed);
  // A range one frame shorter must give other bytes; without this, the equality above would also
  // hold if the keys never reached the file.
  EXPECT_NE(ranged, MotionBytes(u8"motions m.ani frames=10,6 keys=\"1:Translation:2-3:0,0,-0.05;1:AddHit:5:1\""));
}

}  // namespace
