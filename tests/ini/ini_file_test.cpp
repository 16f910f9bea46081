// The INI document: loading through the kernel's profile reads, exact-case
// lookups, the loads that must fail, values at the buffer limits, booleans.
#include "Common/vornIniFile.h"
#include "Common/vornPath.h"

#include "formats/ini_writer.h"

#include <platform/paths.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <support/temp_dir.h>

#include <string>
#include <vector>

using vornSDK::Common::CIniFile;
using vornSDK::Common::IsTrueString;
using vornSDK::Common::SplitMultiString;
using vorn_tools::IniKey;
using vorn_tools::IniSection;
using vorn_tools::WriteIni;

namespace {

// GoogleTest builds a new fixture object for each test, so the tests do not share a TempDir and
// can reuse file names.
class IniFileTest : public ::testing::Test {
 protected:
  // Writes the file and answers its Windows path.
  std::string Write(const std::string& name, const std::string& bytes) {
    return platform::WindowsPath(dir_.WriteFile(name, bytes).string());
  }
  // Sections go through WriteIni, while the overload above takes raw bytes, which lets a test
  // write text that is not a proper INI file.
  std::string Write(const std::string& name, const std::vector<IniSection>& sections) {
    return Write(name, WriteIni(sections));
  }

  vorn_test::TempDir dir_;
};

// An empty string and std::nullopt stand for different lines: Up is written with an equals sign
// and Bare without one. Both must read back as present with an empty value.
const std::vector<IniSection> kInput = {
    {"DeviceType", {{"Type", "Single"}, {"DeviceID", "Keyboard"}}},
    {"Input", {{"Up", ""}, {"Bare", std::nullopt}, {"Down", "DOWN"}}},
    {"設定", {{"名前", "ベル"}}},
};

TEST_F(IniFileTest, LookupsAreExact) {
  CIniFile ini(Write("input.ini", kInput));
  ASSERT_TRUE(ini.Load());
  struct Case {
    const char* section;
    const char* key;
    bool found;
    std::string value;  // the caller's text afterwards; "default" when missed
  };
  // The kernel's profile reads ignore case, so the document has to compare names itself for the
  // rows that differ only in case to miss.
  const Case cases[] = {
      {"DeviceType", "Type", true, "Single"},
      {"DeviceType", "DeviceID", true, "Keyboard"},
      {"devicetype", "Type", false, "default"},
      {"DeviceType", "type", false, "default"},
      {"DEVICETYPE", "TYPE", false, "default"},
      {"Input", "Up", true, ""},    // an equals sign and nothing after it
      {"Input", "Bare", true, ""},  // no equals sign at all
      {"Input", "Left", false, "default"},
      {"Missing", "Type", false, "default"},
      {"設定", "名前", true, "ベル"},
  };
  for (const Case& c : cases) {
    // Set anew for each row, so a missed lookup shows that it left the caller's text alone.
    std::string value = "default";
    EXPECT_EQ(ini.GetString(c.section, c.key, value), c.found) << c.section << "/" << c.key;
    EXPECT_EQ(ini.HasKey(c.section, c.key), c.found) << c.section << "/" << c.key;
    EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
  }
  // File order is kept.
  std::vector<std::string> names;
  for (const CIniFile::Section& section : ini.GetSections()) names.push_back(section.name);
  EXPECT_EQ(names, (std::vector<std::string>{"DeviceType", "Input", "設定"}));
  const CIniFile::Section& input = *ini.FindSection("Input");
  std::vector<std::string> keys;
  for (const CIniFile::KeyValue& entry : input.keys) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Up", "Bare", "Down"}));
}

TEST_F(IniFileTest, FailingLoadsLeaveTheDocumentEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A load succeeds or fails as a whole. The first three rows contain good sections or keys beside
  // the bad one, and none of them may remain after the failure.
  const Case cases[] = {
      {"a section without keys beside full ones",
       WriteIni({{"DeviceType", {{"Type", "Single"}}}, {"Input", {}}, {"Other", {{"A", "1"}}}})},
      {"a section listed twice", WriteIni({{"Input", {{"A", "1"}}}, {"Input", {{"B", "2"}}}})},
      {"a key listed twice in its section", WriteIni({{"Input", {{"A", "1"}, {"B", "2"}, {"A", "3"}}}})},
      {"no sections", "Type=Single\r\n"},
      {"an empty file", ""},
      {"only a comment", "; nothing here\r\n"},
  };
  for (const Case& c : cases) {
    std::string file = Write("bad.ini", c.bytes);
    CIniFile ini(file);
    // Gives the document content before the load. Without it, an empty list afterwards would not
    // show that a failing Load clears what was there.
    ASSERT_TRUE(ini.AddSection("Left over"));
    EXPECT_FALSE(ini.Load()) << c.what;
    EXPECT_TRUE(ini.GetSections().empty()) << c.what;
    std::string value = "default";
    // Both lookups share one value, which must still be the default after the two misses.
    EXPECT_FALSE(ini.GetString("Input", "A", value)) << c.what;
    EXPECT_FALSE(ini.GetString("DeviceType", "Type", value)) << c.what;
    EXPECT_EQ(value, "default");
  }
  // A file that does not exist fails in the same way as one that cannot be accepted.
  CIniFile missing(platform::WindowsPath((dir_.Path() / "none.ini").string()));
  EXPECT_FALSE(missing.Load());
}

TEST_F(IniFileTest, ReloadStartsFromEmpty) {
  std::string file = Write("setting.ini", kInput);
  CIniFile ini(file);
  ASSERT_TRUE(ini.Load());
  // A section listed twice fails a load, so this second call can succeed only if Load drops the
  // earlier content before it reads.
  ASSERT_TRUE(ini.Load());  // no section is seen twice
  EXPECT_TRUE(ini.HasKey("DeviceType", "Type"));
  Write("setting.ini", WriteIni({{"DeviceType", {}}}));
  EXPECT_FALSE(ini.Load());
  // The file now lists DeviceType without keys, so the load fails, and the copy from the earlier
  // load must not survive it.
  EXPECT_FALSE(ini.ContainsSection("DeviceType"));
}

TEST_F(IniFileTest, ValuesAtTheBufferLimits) {
  // Buffers start at 512 characters and double up to 65536; a value that
  // fills the last one is taken as cut off and reads as empty.
  struct Case {
    size_t length;
    bool kept;
  };
  // A cut-off read answers one less than the buffer size, the same count as a value that exactly
  // fills it. A length of 511 therefore needs a second read at 1024, and 1500 goes through 512 and
  // 1024 to 2048. In the last buffer 65535 characters look cut off, which makes 65534 the longest
  // value that is kept.
  const Case cases[] = {{511, true}, {512, true}, {1500, true}, {65534, true}, {65535, false}, {70000, false}};
  for (const Case& c : cases) {
    const std::string value(c.length, 'v');
    CIniFile ini(Write("long.ini", WriteIni({{"S", {{"K", value}, {"After", "x"}}}})));
    ASSERT_TRUE(ini.Load()) << c.length;
    std::string read = "default";
    // A value that is too long does not fail the lookup or the load: the key is still found, with
    // empty text.
    ASSERT_TRUE(ini.GetString("S", "K", read)) << c.length;
    EXPECT_EQ(read.size(), c.kept ? c.length : 0u) << c.length;
    // The key after the long one must be read normally, so a dropped value does not disturb its
    // neighbours.
    EXPECT_TRUE(ini.GetString("S", "After", read));
    EXPECT_EQ(read, "x");
  }
}

TEST_F(IniFileTest, NameListsGrowAndHaveALimit) {
  // 200 keys of 7 characters: a key list of 1601 characters needs three growths.
  IniSection many{"Many", {}};
  // Counting from 1000 keeps the number at four digits, so each name takes 7 characters and a NUL:
  // 200 times 8, plus the closing NUL, is 1601.
  for (int i = 0; i < 200; ++i) many.keys.push_back({"Key" + std::to_string(1000 + i), std::to_string(i)});
  CIniFile ini(Write("many.ini", std::vector<IniSection>{many}));
  ASSERT_TRUE(ini.Load());
  std::string value;
  // Key1199 is the last key in the file, so finding it shows that the list was read to its end.
  EXPECT_TRUE(ini.GetString("Many", "Key1199", value));
  EXPECT_EQ(value, "199");
  EXPECT_EQ(ini.FindSection("Many")->keys.size(), 200u);

  // Key names beyond 65536 characters, and section names beyond them.
  std::string keys = "[Huge]\r\n";
  // Each name takes 7 characters and a NUL, so 10000 of them need 80000 characters, more than the
  // largest buffer holds.
  for (int i = 0; i < 10000; ++i) keys += "K" + std::to_string(100000 + i) + "=1\r\n";
  CIniFile hugeKeys(Write("keys.ini", keys));
  EXPECT_FALSE(hugeKeys.Load());
  std::string sections;
  // Each section gets a key, because a section without keys would fail the load by itself and hide
  // the limit on the section names.
  for (int i = 0; i < 10000; ++i) sections += "[S" + std::to_string(100000 + i) + "]\r\nK=1\r\n";
  CIniFile hugeSections(Write("sections.ini", sections));
  EXPECT_FALSE(hugeSections.Load());
  EXPECT_TRUE(hugeSections.GetSections().empty());
}

TEST_F(IniFileTest, FileNamesWithoutAFolderAreReadFromTheCurrentDirectory) {
  // The Win32 profile functions look for a bare file name in the Windows directory, so the
  // document has to put the current directory in front of it.
  EXPECT_EQ(CIniFile("input.ini").GetFileName(), vornSDK::Common::GetCurrentDirectory('\\') + "input.ini");
  // Names that already contain a folder, a relative step or a drive are kept as they were given.
  for (const char* name : {"cfg\\input.ini", "..\\input.ini", "\\game\\main\\setting.ini", "C:\\setting.ini"}) {
    EXPECT_EQ(CIniFile(name).GetFileName(), name);
  }

  Write("input.ini", kInput);
  char previous[MAX_PATH] = {};
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(platform::WindowsPath(dir_.Path().string()).c_str()));
  // Built after the directory change, so the bare name leads to the test's own folder.
  CIniFile ini("input.ini");
  bool loaded = ini.Load();
  // The old directory comes back before the assertion, because a failing ASSERT_TRUE leaves the
  // test at once and would strand later tests in this folder.
  SetCurrentDirectoryA(previous);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(ini.HasKey("DeviceType", "Type"));
}

TEST(IniDocument, BuildingAndFinding) {
  CIniFile ini("unused.ini");
  EXPECT_TRUE(ini.AddSection("A"));
  EXPECT_FALSE(ini.AddSection("A"));
  EXPECT_TRUE(ini.AddSection("a"));  // names are exact
  CIniFile::Section b("B");
  b.keys.push_back({"k", "v"});
  EXPECT_TRUE(ini.AddSection(b));
  b.keys.clear();  // the document holds its own copy
  EXPECT_TRUE(ini.HasKey("B", "k"));

  // GetSection answers a reference into the document, so keys added through it are visible to
  // GetString below.
  CIniFile::Section& a = ini.GetSection("A");
  EXPECT_TRUE(CIniFile::AddKey(a, "Key", "1"));
  // A repeated key is refused and does not overwrite: the read below still gives 1, not 2.
  EXPECT_FALSE(CIniFile::AddKey(a, "Key", "2"));
  EXPECT_TRUE(CIniFile::AddKey(a, "KEY", "3"));
  std::string value;
  EXPECT_TRUE(ini.GetString("A", "Key", value));
  EXPECT_EQ(value, "1");

  // FindSection just looks and answers end() for a missing name, while GetSection adds the
  // section. That makes four: A, a, B and C.
  EXPECT_EQ(ini.FindSection("C"), ini.GetSections().end());
  CIniFile::Section& c = ini.GetSection("C");  // appended empty
  EXPECT_TRUE(c.keys.empty());
  EXPECT_EQ(ini.GetSections().size(), 4u);
  EXPECT_EQ(CIniFile::FindKey(c, "x"), c.keys.end());
  ini.Clear();
  EXPECT_FALSE(ini.ContainsSection("A"));
}

TEST(IniDocument, SplitMultiString) {
  std::vector<std::string> list = {"kept"};
  // A null pointer is refused, and the list keeps what it had.
  EXPECT_FALSE(SplitMultiString(vornSDK::VTL::smart_ptr<char>(), list));
  static char none[1] = {'\0'};
  vornSDK::VTL::smart_ptr<char> empty;
  empty.reset(none, false, 0);  // an address without characters
  EXPECT_FALSE(SplitMultiString(empty, list));
  // Each string ends with a NUL, and an empty string closes the list.
  static const char kList[] = "one\0two\0\0";
  char* buffer = new char[sizeof kList];
  std::copy(kList, kList + sizeof kList, buffer);
  vornSDK::VTL::smart_ptr<char> names;
  names.reset(buffer, true, sizeof kList, true);
  EXPECT_TRUE(SplitMultiString(names, list));
  // The strings are appended, so the entry from before the call stays in front.
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "one", "two"}));
}

TEST(IniDocument, TrueStrings) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Six words count as true, in any case: 1, on, yes, true, valid and enable. The whole text has
  // to match, so 01, enabled and a word with a space beside it are false.
  const Case cases[] = {
      {"1", true},       {"on", true},      {"ON", true},       {"yes", true},     {"YeS", true},
      {"true", true},    {"True", true},    {"valid", true},    {"VALID", true},   {"enable", true},
      {"eNaBlE", true},  {"0", false},      {"2", false},       {"01", false},     {"off", false},
      {"no", false},     {"false", false},  {"enabled", false}, {" on", false},    {"on ", false},
      {"", false},       {"ｏｎ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrueString(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(IsTrueString(std::string(c.text)), c.expected) << '"' << c.text << '"';
  }
  EXPECT_FALSE(IsTrueString(static_cast<const char*>(nullptr)));
  // The string has four characters, with a NUL after on. Cutting it at the NUL would wrongly make
  // it true.
  EXPECT_FALSE(IsTrueString(std::string("on\0x", 4)));
}

}  // namespace
