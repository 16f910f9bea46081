// The project's own sample game: its manifests pass the cross-reference
// check, and the folder built from them holds the archives, music and
// configuration the game mounts and reads, readable by the game's readers.
#include <gtest/gtest.h>

#include "Common/TTableReader.h"
#include "Common/vornIniFile.h"
#include "Utility/vornCRFileSystem.h"
#include "formats/file_bytes.h"
#include "sample_checks/cross_reference_check.h"
#include "sample_fixture.h"

using namespace vorn_tools;
using sample_data_test::Utf8;

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(SampleGame, ManifestsPassTheCrossReferenceCheck) {
  const SampleGameSources sources = LoadSampleGame(VORN_SAMPLE_MANIFEST);
  EXPECT_EQ(Join(CheckCrossReferences(sources)), "");
  EXPECT_FALSE(sources.tables.empty());
}

// The demonstration table's row as its record would read it.
struct TDemoRecord {
  uint32_t id = 0;
  std::string name;
  uint8_t kind = 0;
  uint16_t level = 0;
  uint32_t rateBits = 0;
  std::string icon;
  uint32_t next = 0;
  std::string music, model;
  uint16_t values[3] = {};

  bool ReadRow(vornSDK::Common::IByteStream& s) {
    using namespace vornSDK::Common;
    return ReadScrambledU32(s, id) && ReadScrambledString(s, name) && ReadScrambledU8(s, kind) &&
           ReadScrambledU16(s, level) && ReadScrambledU32(s, rateBits) && ReadScrambledString(s, icon) &&
           ReadScrambledU32(s, next) && ReadScrambledString(s, music) && ReadScrambledString(s, model) &&
           ReadScrambledU16(s, values[0]) && ReadScrambledU16(s, values[1]) && ReadScrambledU16(s, values[2]);
  }
};

TEST(SampleGame, BuiltFolderHoldsWhatTheGameReads) {
  vorn_test::TempDir dir;
  const SampleGameSources sources = LoadSampleGame(VORN_SAMPLE_MANIFEST);
  WriteSampleGame(sources, dir.Path());
  EXPECT_EQ(Join(CheckBuiltGame(sources, dir.Path())), "");

  for (const char* name : {"tolvek.exe", "setting.exe", "main/setting.ini", "main/input.ini", "main/cr/main.cr",
                           "main/cr/se.cr", "main/cr/vo.cr", "main/bgm/bgm01.ogg"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / name)) << name;
  }
  EXPECT_NE(std::filesystem::status(dir.Path() / "tolvek.exe").permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);

  // The settings the shell and the device builder read, in Shift_JIS.
  vornSDK::Common::CIniFile ini(dir.Native() + "main/setting.ini");
  ASSERT_TRUE(ini.Load());
  std::string value;
  ASSERT_TRUE(ini.GetString("CurrentSetting", "Font", value));
  EXPECT_EQ(value, "ＭＳ ゴシック");
  for (const char* key : {"View", "BgmVolume", "SeVolume", "VoiceVolume", "ScreenWidth", "Windowed"}) {
    EXPECT_TRUE(ini.GetString("CurrentSetting", key, value)) << key;
  }
  EXPECT_TRUE(ini.GetString("GameSetting", "RealShadow", value));
  const Bytes raw = ReadFileBytes(dir.Path() / "main/setting.ini");
  EXPECT_NE(std::string(raw.begin(), raw.end()).find("\r\n"), std::string::npos);

  // The demonstration table through the archive reader and the table reader.
  vornSDK::Utility::CRFileSystem archive;
  ASSERT_TRUE(archive.Open(dir.Native() + "main/cr/main.cr"));
  auto stream = archive.OpenFile("Demo.tbl");
  ASSERT_TRUE(stream);
  TTableReader<TDemoRecord> reader;
  ASSERT_TRUE(reader.Parse(*stream));
  ASSERT_EQ(reader.GetRows().size(), 3u);
  const TDemoRecord& first = reader.GetRows()[0];
  EXPECT_EQ(first.id, 1u);
  EXPECT_EQ(first.name, "はじめ");
  EXPECT_EQ(static_cast<int16_t>(first.level), -5);
  EXPECT_EQ(first.icon, "sys00.ptx/white");
  EXPECT_EQ(first.model, "panel");
  EXPECT_EQ(reader.GetRows()[2].values[0], 65535);
  EXPECT_EQ(reader.GetRows()[2].music, "");
  EXPECT_TRUE(archive.OpenFile("sys00.ptx"));
  EXPECT_TRUE(archive.OpenFile("panel.msh"));

  // A second build replaces the generated folders and keeps what the player made.
  std::filesystem::create_directories(dir.Path() / "main/save");
  dir.WriteFile("main/save/save00.dat", "kept");
  dir.WriteFile("main/cr/stale.cr", "old");
  WriteSampleGame(sources, dir.Path());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "main/save/save00.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "main/cr/stale.cr"));
}

}  // namespace
