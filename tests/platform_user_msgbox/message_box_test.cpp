/*
 * Checks how a message box gets its answer without a person: from the default button, from a
 * scripted backend or from the backend that writes to stderr. MessageBoxA hands its box to the
 * current backend; a ScriptedMessageBoxes object replaces that backend for as long as it lives and
 * gives the former one back at its end. The log backend is also called directly, with stderr
 * captured around the call so that the text can be searched.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <platform/codepage.h>
#include <platform/message_box.h>
#include <platform/paths.h>

#include <filesystem>
#include <string>

#include "support/scripted_message_boxes.h"
#include "support/temp_dir.h"

namespace {

// The button set in the style decides which answers exist and the default-button bits pick one by
// position. MB_YESNOCANCEL with MB_DEFBUTTON3 gives the third, IDCANCEL; without such bits the
// first button answers.
TEST(MessageBox, DefaultAnswers) {
  struct Case {
    UINT style;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONERROR | MB_TOPMOST, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO, IDYES},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DefaultMessageBoxAnswer(c.style), c.answer) << c.style;
}

TEST(MessageBox, ScriptedBackendAnswersInOrderAndRecordsEveryBox) {
  vorn_test::ScriptedMessageBoxes boxes;
  boxes->QueueAnswer(IDNO);
  boxes->QueueAnswer(IDCANCEL);
  EXPECT_EQ(MessageBoxA(nullptr, "セーブしますか？", "確認", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OKCANCEL), IDCANCEL);
  // Both queued answers are used up by now, so this box gets the default of its style, the first
  // button.
  EXPECT_EQ(MessageBoxA(nullptr, "nothing queued", nullptr, MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(boxes->PendingAnswers(), 0u);

  const auto shown = boxes->Boxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "セーブしますか？");  // code page 932, as given
  EXPECT_EQ(shown[0].caption, "確認");
  EXPECT_EQ(shown[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(shown[0].answer, IDNO);
  EXPECT_EQ(shown[2].caption, "エラー");  // the caption of a box given none
}

TEST(MessageBox, ScriptedScopeRestoresThePreviousBackend) {
  const auto before = platform::CurrentMessageBoxBackend();
  {
    vorn_test::ScriptedMessageBoxes boxes;
    EXPECT_NE(platform::CurrentMessageBoxBackend(), before);
  }
  EXPECT_EQ(platform::CurrentMessageBoxBackend(), before);
}

TEST(MessageBox, LogBackendWritesUtf8AndAnswersTheDefault) {
  const auto log = platform::MakeLogMessageBoxBackend();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(log->Show(nullptr, "初期化処理が失敗しました。", "tk00", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(log->Show(nullptr, "続けますか？", "確認", MB_YESNO | MB_DEFBUTTON2), IDNO);
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The box is given code page 932 bytes but the log is UTF-8, so the search uses u8 literals. The
  // casts are needed where those literals have the type char8_t.
  EXPECT_NE(written.find(reinterpret_cast<const char*>(u8"初期化処理が失敗しました。")), std::string::npos) << written;
  EXPECT_NE(written.find(reinterpret_cast<const char*>(u8"[確認]")), std::string::npos) << written;
  EXPECT_NE(written.find(reinterpret_cast<const char*>(u8"-> いいえ")), std::string::npos) << written;
}

// A program names its files by their Windows paths; the box a person reads
// names them as the desktop does. The scripted boxes keep the text as given.
TEST(MessageBox, TheLogBackendWritesThePathsATextNamesAsTheDesktopDoes) {
  vorn_test::TempDir dir;
  // The directories exist on disk but tk00.exe does not, so the path is translated although its
  // last part names no file. The line break ends the path and is kept as it is.
  std::filesystem::create_directories(dir.Path() / "game" / "main");
  const std::string native = (dir.Path() / "game" / "main").string();
  const std::string text = "module : " + platform::WindowsPath(native) + "\\tk00.exe\r\n初期化処理が失敗しました。";
  ::testing::internal::CaptureStderr();
  platform::MakeLogMessageBoxBackend()->Show(nullptr, text.c_str(), "tk00", MB_OK);
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("module : " + native + "/tk00.exe\r\n" + platform::Utf8FromCp932("初期化処理が失敗しました。")),
            std::string::npos)
      << written;

  vorn_test::ScriptedMessageBoxes boxes;
  MessageBoxA(nullptr, text.c_str(), "tk00", MB_OK);
  ASSERT_EQ(boxes->Boxes().size(), 1u);
  EXPECT_EQ(boxes->Boxes()[0].text, text);
}

TEST(MessageBox, TestsRunWithTheLogBackend) {
  // The test main chose the log backend: a box answers at once without a display.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "headless", "test", MB_OKCANCEL), IDOK);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("headless"), std::string::npos);
}

TEST(MessageBox, UnknownStylesFail) {
  vorn_test::ScriptedMessageBoxes boxes;
  // The style is refused before any backend is asked: the call returns 0 and the scripted backend
  // has recorded no box.
  EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x0000000Fu), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  EXPECT_TRUE(boxes->Boxes().empty());
}

}  // namespace
