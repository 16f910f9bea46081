// The log file beside the program: log\<program>.log, CR LF line ends, one
// caption line and one text line per entry, flushed per entry.
#include <gtest/gtest.h>

#include <platform/paths.h>

#include <fstream>
#include <sstream>

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"

using namespace vornSDK::Common;

namespace {

std::string ReadWholeFile(const std::string& windowsPath) {
  const auto native = platform::NativePath(windowsPath.c_str());
  if (!native) return "<no path>";
  std::ifstream in(*native, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One test only: the file is truncated when each process opens it.
TEST(Log, EntriesReachTheFileBesideTheProgram) {
  const std::string file = GetModuleDirectory() + "log\\" + ReplaceExtension(GetModuleFileName(), "log");
  EXPECT_NE(file.find("\\log\\log_tests.log"), std::string::npos) << file;

  ASSERT_TRUE(GetLogStream().good());
  const std::string before = ReadWholeFile(file);
  ASSERT_NE(before, "<missing>") << "the log is created on first use: " << file;

  struct Case {
    const char* text;
    const char* caption;
    const char* expected;
  };
  const Case cases[] = {
      {"plain text", "", "plain text\r\n"},
      {"text", "caption", "caption\r\ntext\r\n"},
      {"line1\r\nline2", "cap\r\ntion", "cap\r\ntion\r\nline1\r\nline2\r\n"},
      {"lf only\nhere", "", "lf only\r\nhere\r\n"},
      {"", "", "\r\n"},
      {"日本語のテキスト", "表示", "表示\r\n日本語のテキスト\r\n"},
  };
  std::string expected = before;
  for (const auto& c : cases) {
    WriteLogLine(c.text, c.caption, MB_ICONERROR | MB_TOPMOST, nullptr);
    expected += c.expected;
    // Flushed per entry: visible without closing the stream.
    EXPECT_EQ(ReadWholeFile(file), expected) << c.text;
  }

  {
    CLogStreamLock lock;
    LogStream() << "direct report line" << '\n';
    GetLogStream().flush();
  }
  EXPECT_EQ(ReadWholeFile(file), expected + "direct report line\r\n");
}

}  // namespace
