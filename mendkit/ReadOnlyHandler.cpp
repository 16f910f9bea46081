#include "ReadOnlyHandler.h"

#include <windows.h>

#include "Common/vornString.h"
#include "InstallerText.h"
#include "Thread/vornMessageBox.h"

namespace mendkit {

namespace {

struct ReadOnlyTexts {
  const char* question;
  const char* clearingFailed;
  const char* declined;
};

constexpr ReadOnlyTexts FolderTexts{
    "コピー先フォルダ %s は読取専用です。\r\n読み取り専用属性を解除してコピーを続けますか？",
    "コピー先フォルダ %s の読み取り専用属性の解除に失敗しました。",
    "コピー先フォルダ %s の読取専用の取り扱い時に中断が選択されました。"};

constexpr ReadOnlyTexts FileTexts{
    "コピー先ファイルに読取専用ファイルを検出しました。\r\n読み取り専用属性を解除してコピーを続けますか？\r\n コピー先:%s",
    "読み取り専用属性の解除に失敗しました。\r\n コピー先:%s",
    "次の読取専用ファイルの取り扱い時に中断が選択されました。\r\n コピー先:%s"};

}  // namespace

void CReadOnlyHandler::HandleReadOnly(const std::string& path, bool isFolder) {
  const ReadOnlyTexts& texts = isFolder ? FolderTexts : FileTexts;
  vornSDK::Thread::EnsureMessageBoxFunction();
  const int answer = vornSDK::Thread::ShowMessageBox(
      nullptr, vornSDK::Common::MakeString(texts.question, path.c_str()), InstallerTitle,
      MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  if (answer != IDYES) throw vornSDK::Common::MakeString(texts.declined, path.c_str());
  if (!SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL)) {
    throw vornSDK::Common::MakeString(texts.clearingFailed, path.c_str());
  }
}

}  // namespace mendkit
