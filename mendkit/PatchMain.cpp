/*
 * Runs the installer from start to finish. The program's own file carries the archive, so
 * PatchMain first finds the body there, then asks for the action and the folder, extracts, and
 * offers to start the game. Steps that fail throw a text, which RunInstaller shows in a message
 * box; cancelling simply returns. The file object stays open and positioned on the body from
 * FindArchive until extraction.
 */
#include "PatchMain.h"

#include <shellapi.h>

#include <cstring>
#include <string>

#include "ArchiveExtractor.h"
#include "Common/vornBasicFile.h"
#include "Common/vornException.h"
#include "Common/vornInitializeStep.h"
#include "Common/vornInitializer.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "FolderBrowser.h"
#include "GuidePage.h"
#include "InstallDialog.h"
#include "InstallerText.h"
#include "ReadOnlyHandler.h"
#include "Thread/vornMessageBox.h"
#include "Thread/vornMutex.h"
#include "vornDirectoryPath.h"

namespace mendkit {

namespace {

constexpr UINT FailureStyle = MB_OK | MB_ICONERROR | MB_TOPMOST;
constexpr UINT QuestionStyle = MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST;

constexpr const char* InitializationFailed = "アプリケーションの初期化に失敗しました。";
constexpr const char* ExtractionFailed = "データの展開に失敗しました。";
constexpr const char* GameStartFailed = "ゲームの実行に失敗しました。";
constexpr const char* SuccessQuestion = "全ての作業が正常に終了しました。\r\nゲームを起動しますか？";
constexpr const char* TextFailure = "次のエラーが発生した為作業を中断しました。\r\n\r\n%s";
constexpr const char* OtherFailure =
    "原因不明なエラーが発生した為作業を中断しました。\r\n同時に起動しているアプリケーション等がありましたら\r\n"
    "全て終了させた上で再度お試しください。";

// The largest body whose start can be reached by a signed 32-bit seek from the end.
constexpr uint32_t LargestBody = 0x7FFFFFFFu - ArchiveTrailerSize;

bool ReadU32(vornSDK::Common::IByteStream& stream, uint32_t& value) {
  uint8_t bytes[4];
  if (!stream.Read(bytes, 4)) return false;
  value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

// Leaves the stream on the body's first byte and answers the body's length.
uint32_t FindArchive(vornSDK::Common::CBasicFile& own) {
  uint32_t magic = 0;
  uint32_t length = 0;
  // The order of the tests matters, because each read moves the stream on: magic, then length. The
  // length is bounded before it is negated, so the sum fits a signed 32-bit value. A body of 100
  // bytes is reached by seeking to 108 bytes before the end.
  if (!own.Open(true, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE) ||
      !own.Seek(-static_cast<int32_t>(ArchiveTrailerSize), FILE_END) || !ReadU32(own, magic) ||
      magic != ArchiveMagic || !ReadU32(own, length) || length > LargestBody ||
      !own.Seek(-static_cast<int32_t>(length + ArchiveTrailerSize), FILE_END)) {
    throw std::string(InitializationFailed);
  }
  return length;
}

// The chosen game folder ending in '\', or "" when the user cancelled. COM
// lives only while the browser runs.
std::string ChooseGameFolder() {
  // Declared before the browser, so it is destroyed after it.
  const auto com = vornSDK::Common::MakeComInitializeStep();
  com->Initialize();
  CGameFolderBrowser browser;
  return browser.Browse();
}

}  // namespace

void PatchMain() {
  // The archive is checked before the dialog appears, so a program without a valid trailer fails
  // before the user is asked anything.
  vornSDK::Common::CBasicFile own(vornSDK::Common::GetModuleFileName());
  const uint32_t bodyLength = FindArchive(own);

  CInstallDialog dialog;
  dialog.Run(1);
  // This is the recorded choice; closing the window gives ChoiceClosed and ends quietly.
  const int32_t choice = dialog.GetExitCode();
  if (choice == CInstallDialog::ChoiceClosed) return;
  if (choice == CInstallDialog::ChoiceGuidePage) {
    ShellExecuteA(nullptr, nullptr, GetGuidePageAddress().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }

  std::string folder = ChooseGameFolder();
  if (folder.empty()) return;
  // ExtractArchive joins names directly to this string, so it must end in a backslash.
  folder = MakeDirectoryPath(folder, '\\');

  CReadOnlyHandler handler;
  // A false result carries no reason and becomes the general text. Texts thrown during extraction
  // pass through unchanged and name the folder concerned.
  if (!handler.ExtractArchive(own, folder, bodyLength)) throw std::string(ExtractionFailed);

  vornSDK::Thread::EnsureMessageBoxFunction();
  // Extraction is complete by now; any answer but yes just leaves the game unstarted.
  if (vornSDK::Thread::ShowMessageBox(nullptr, SuccessQuestion, InstallerTitle, QuestionStyle) != IDYES) return;

  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!vornSDK::Common::StartProcess(folder + "tolvek.exe", std::string(), &startup, &process)) {
    throw std::string(GameStartFailed);
  }
  // The game runs on its own; the installer keeps no hold on it.
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
}

// Failures are caught in layers: the innermost handlers turn errors from PatchMain into a message
// box, the next reports errors from the setup around it, and the outermost catches what is left. A
// cancelled or failed installation handled by the innermost layer still ends with 0.
int RunInstaller(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
  try {
    try {
      // Constructed first and destroyed last, so it spans the mutex, PatchMain and the innermost
      // message boxes.
      const vornSDK::Common::CInitializer initializer(instance, previousInstance, commandLine, showCommand);
      vornSDK::Thread::CMutex mutex;
      // When the lock is not obtained, the installation is skipped and no message is shown here.
      if (mutex.LockSingleInstance()) {
        try {
          PatchMain();
        } catch (const std::string& text) {
          vornSDK::Thread::EnsureMessageBoxFunction();
          vornSDK::Thread::ShowMessageBox(nullptr, vornSDK::Common::MakeString(TextFailure, text.c_str()),
                                          InstallerTitle, FailureStyle);
        } catch (...) {
          vornSDK::Thread::EnsureMessageBoxFunction();
          vornSDK::Thread::ShowMessageBox(nullptr, OtherFailure, InstallerTitle, FailureStyle);
        }
      }
    }
    VORN_CATCH_REPORT(vornSDK::Thread::ShowMessageAndLog)
  } catch (...) {
    // ReportCurrentException lets nothing escape; this stays as the last word.
    const DWORD error = GetLastError();
    // Reporting may itself throw; the empty handler keeps that from leaving the function.
    try {
      vornSDK::Thread::ShowMessageAndLog(
          vornSDK::Common::GetErrorText(error),
          vornSDK::Common::MakeCatchCaption(vornSDK::Common::UnknownCatchHandler, __FILE__, __LINE__), FailureStyle);
    } catch (...) {
    }
  }
  return 0;
}

}  // namespace mendkit
