/*
 * Checks the Windows text and memory calls against their contract: system messages come back with
 * a counted length, a terminator and a closing CR LF, while failures answer 0 and leave a last
 * error. The memory test then covers zeroed local blocks and the limits on the reported memory
 * figures. The tests share just the flag constant below.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// With ALLOCATE_BUFFER the call stores a new block's address through the buffer argument, hence
// the casts of &text; the caller releases that block with LocalFree.
constexpr DWORD kSystemText = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(FormatMessage, SystemTextsEndInCrLf) {
  for (const DWORD code : {ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS,
                           ERROR_CLASS_ALREADY_EXISTS}) {
    LPSTR text = nullptr;
    const DWORD length = FormatMessageA(kSystemText, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<LPSTR>(&text), 0, nullptr);
    // Stops here on a short answer, because substr(size - 2) below needs at least two characters.
    ASSERT_GT(length, 2u) << code;
    ASSERT_NE(text, nullptr);
    const std::string message(text, length);
    EXPECT_EQ(message.size(), std::strlen(text));
    EXPECT_EQ(message.substr(message.size() - 2), "\r\n") << code;
    EXPECT_EQ(LocalFree(text), nullptr);
  }
}

TEST(FormatMessage, UnknownCodesAndSmallBuffersFail) {
  LPSTR text = nullptr;
  EXPECT_EQ(FormatMessageA(kSystemText, nullptr, 0x7FFF1234, 0x400, reinterpret_cast<LPSTR>(&text), 0, nullptr), 0u);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));

  // Without ALLOCATE_BUFFER the size is the capacity, and four characters cannot hold this
  // message.
  char small[4];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small, sizeof small, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char buffer[256];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
  EXPECT_GT(length, 0u);
  EXPECT_EQ(std::strlen(buffer), length);
}

TEST(Memory, LocalBlocksAndMemoryStatus) {
  auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0) << i;
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);

  MEMORYSTATUS status = {};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof status);
  EXPECT_GT(status.dwTotalPhys, 0u);
  EXPECT_LE(status.dwTotalPhys, 0xFFFFFFFFu);  // clamped, as a 32-bit program sees it
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
  EXPECT_EQ(status.dwTotalVirtual, 0x7FFE0000u);
}

}  // namespace
