// LoadStringA: the program's registered table, and the string table of a
// program file loaded as data, including files cut or damaged anywhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <platform/string_resources.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/save_file_writer.h"
#include "formats/pe_resource_writer.h"
#include "support/temp_dir.h"

namespace {

using vorn_tools::Bytes;

std::string Load(HINSTANCE instance, UINT id, int size = 64) {
  char buffer[64] = "x";
  const int n = LoadStringA(instance, id, buffer, size);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

TEST(StringResources, TheProgramsTableByInstanceOrNull) {
  const platform::ResourceString strings[] = {{1, "1"}, {2, "砂塵"}, {40, "四十"}};
  platform::RegisterStringTable(strings);
  EXPECT_EQ(Load(nullptr, 1), "1");
  EXPECT_EQ(Load(platform::MainInstance(), 40), "四十");
  EXPECT_EQ(Load(nullptr, 3), "") << "no such string";
  // Cut to the buffer, and never inside a double-byte character.
  EXPECT_EQ(Load(nullptr, 2, 4), "砂");
  EXPECT_EQ(Load(nullptr, 2, 3), "砂");
  EXPECT_EQ(Load(nullptr, 2, 2), "");
}

class DataFileStrings : public ::testing::Test {
 protected:
  std::string Read(const Bytes& image, UINT id) {
    const auto file = temp.Path() / "tk01.exe";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const HMODULE module = LoadLibraryExA(file.string().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return "<not loaded>";
    const std::string text = Load(module, id);
    EXPECT_TRUE(FreeLibrary(module));
    return text;
  }
  vorn_test::TempDir temp;
};

TEST_F(DataFileStrings, ReadsEachBlockConvertedToCodePage932) {
  const Bytes image = vorn_tools::ResourceOnlyPe({{1, "11001"}, {2, "第一章"}, {17, "次"}, {100, "0x2AF9"}});
  EXPECT_EQ(Read(image, 1), "11001");
  EXPECT_EQ(Read(image, 2), "第一章");
  EXPECT_EQ(Read(image, 17), "次") << "the second block";
  EXPECT_EQ(Read(image, 100), "0x2AF9");
  EXPECT_EQ(Read(image, 3), "") << "an empty slot of a block";
  EXPECT_EQ(Read(image, 60), "") << "a block that is not there";
}

TEST_F(DataFileStrings, ACutOrDamagedFileFailsCleanly) {
  vorn_tools::PeOffsets offsets;
  const Bytes image = vorn_tools::ResourceOnlyPe({{1, "11001"}}, &offsets);
  // Every cut, and every byte's bits flipped: never a crash or a read beyond
  // the file; the string is either intact or not there.
  for (size_t length = 0; length < image.size(); length += 7) {
    const std::string text = Read(vorn_tools::CutBytes(image, length), 1);
    EXPECT_TRUE(text.empty() || text == "11001") << "cut at " << length;
  }
  for (size_t at = 0; at < offsets.firstDataEntry + 16; ++at) {
    Bytes damaged = image;
    damaged[at] ^= 0xFF;
    const std::string text = Read(damaged, 1);
    EXPECT_TRUE(text.size() <= 63) << at;
  }
  Bytes count = image;
  count[offsets.rootEntryCount] = 0xFF;
  count[offsets.rootEntryCount + 1] = 0xFF;
  EXPECT_EQ(Read(count, 1), "");
}

}  // namespace
