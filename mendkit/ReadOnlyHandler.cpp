#include "ReadOnlyHandler.h"

#include <windows.h>

#include "Common/vornString.h"
#include "InstallerText.h"
#include "Thread/vornMessageBox.h"

namespace mendkit {

namespace {

using vornSDK::Common::MakeString;

// The texts name the folder or file; each form keeps its own literal format so
// that the compiler checks it against the path it is given.
std::string QuestionText(bool isFolder, const char* path) {
  return isFolder ? MakeString("コピー先フォルダ %s は読取専用です。\r\n読み取り専用属性を解除してコピーを続けますか？", path)
                  : MakeString("コピー先ファイルに読取専用ファイルを検出しました。\r\n読み取り専用属性を解除してコピーを続けますか？\r\n コピー先:%s",
                               path);
}

std::string ClearingFailedText(bool isFolder, const char* path) {
  return isFolder ? MakeString("コピー先フォルダ %s の読み取り専用属性の解除に失敗しました。", path)
                  : MakeString("読み取り専用属性の解除に失敗しました。\r\n コピー先:%s", path);
}

std::string DeclinedText(bool isFolder, const char* path) {
  return isFolder ? MakeString("コピー先フォルダ %s の読取専用の取り扱い時に中断が選択されました。", path)
                  : MakeString("次の読取専用ファイルの取り扱い時に中断が選択されました。\r\n コピー先:%s", path);
}

}  // namespace

void CReadOnlyHandler::HandleReadOnly(const std::string& path, bool isFolder) {
  vornSDK::Thread::EnsureMessageBoxFunction();
  const int answer = vornSDK::Thread::ShowMessageBox(nullptr, QuestionText(isFolder, path.c_str()), InstallerTitle,
                                                     MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  if (answer != IDYES) throw DeclinedText(isFolder, path.c_str());
  if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL)) throw ClearingFailedText(isFolder, path.c_str());
}

}  // namespace mendkit
