// The process-wide message-box function and ShowMessageAndLog.
#include <gtest/gtest.h>

#include <platform/message_box.h>

#include <string>
#include <vector>

#include "Common/vornException.h"
#include "Thread/vornMessageBox.h"
#include "support/log_in_temp_dir.h"

using namespace vornSDK::Common;
using namespace vornSDK::Thread;

namespace {

struct Box {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};
// Global because a plain function pointer cannot carry a reference to the running test. SetUp
// empties it for each test.
std::vector<Box> boxes;

// Has the signature of MessageBoxA, so it can be installed in its place. It answers at once
// instead of waiting for a user.
int WINAPI RecordingBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  boxes.push_back({owner, text, caption, style});
  return IDOK;
}

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override { boxes.clear(); }
  // The function is process-wide, so the recorder would otherwise stay installed for later tests.
  void TearDown() override { SetMessageBoxFunction(nullptr); }
};

TEST_F(MessageBoxes, HolderIsMadeOnceAndStartsWithMessageBoxA) {
  // Null selects MessageBoxA, which gives the checks below a known start.
  SetMessageBoxFunction(nullptr);
  MessageBoxFunctionCell& first = EnsureMessageBoxFunction();
  MessageBoxFunctionCell& second = EnsureMessageBoxFunction();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(MessageBoxFunctionHolder.load(), &first);
  EXPECT_EQ(first.load(), &MessageBoxA);
  // Each set answers the function it replaced: first MessageBoxA, then the recorder.
  EXPECT_EQ(SetMessageBoxFunction(&RecordingBox), &MessageBoxA);
  EXPECT_EQ(SetMessageBoxFunction(nullptr), &RecordingBox);
  EXPECT_EQ(first.load(), &MessageBoxA);
}

TEST_F(MessageBoxes, ShowMessageAndLogShowsThenLogs) {
  SetMessageBoxFunction(&RecordingBox);
  const std::string before = vorn_test::ReadLog();
  ShowMessageAndLog("起動設定ファイルが見つかりませんでした。\r\n次の行", "caption", MB_ICONERROR | MB_TOPMOST, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "起動設定ファイルが見つかりませんでした。\r\n次の行");
  EXPECT_EQ(boxes[0].caption, "caption");
  // MB_TOPMOST 0x40000 plus MB_ICONERROR 0x10: the style arrives unchanged.
  EXPECT_EQ(boxes[0].style, 0x40010u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  // In the log the caption comes first, then the text, each closed by a line break.
  EXPECT_EQ(vorn_test::ReadLog().substr(before.size()),
            "caption\r\n起動設定ファイルが見つかりませんでした。\r\n次の行\r\n");
}

TEST_F(MessageBoxes, CatchSiteThroughTheBox) {
  SetMessageBoxFunction(&RecordingBox);
  try {
    VORN_THROW(CRuntimeException, "CDSound8::CreateSoundBuffer");
  } VORN_CATCH_REPORT(ShowMessageAndLog)
  ASSERT_EQ(boxes.size(), 1u);
  // Only the start is compared, because the line number that follows changes with every edit above
  // the throw.
  EXPECT_EQ(boxes[0].caption.rfind("exception CatchHandler message_box_test.cpp(", 0), 0u);
  EXPECT_NE(boxes[0].text.find("CDSound8::CreateSoundBuffer"), std::string::npos);
  EXPECT_EQ(boxes[0].style, CatchReportStyle);
}

TEST_F(MessageBoxes, DefaultFunctionReachesThePlatformBackend) {
  auto scripted = std::make_shared<platform::ScriptedMessageBoxBackend>();
  scripted->QueueAnswer(IDYES);
  auto previous = platform::SetMessageBoxBackend(scripted);
  SetMessageBoxFunction(nullptr);
  EXPECT_EQ(ShowMessageBox(nullptr, "text", "title", MB_YESNO), IDYES);
  // Restored before the ASSERT below, which would leave the test early and keep the scripted
  // backend in place.
  platform::SetMessageBoxBackend(previous);
  const auto shown = scripted->Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "text");
  EXPECT_EQ(shown[0].caption, "title");
}

}  // namespace
