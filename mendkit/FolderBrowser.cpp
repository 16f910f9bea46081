/*
 * Runs the shell's folder dialog and routes its notifications to virtual handlers. Browse passes a
 * CallbackData through the dialog's lParam, and the static callback uses it to reach the object.
 * The game variant adds one step to two handlers: OK is enabled only while the selected folder
 * looks like a game folder. Item lists come from the shell and are freed with its allocator; text
 * is ANSI except where the shell's parser needs wide characters.
 */
#include "FolderBrowser.h"

#include <objbase.h>

#include <memory>
#include <utility>

#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "InstallerText.h"
#include "Thread/vornMessageBox.h"
#include "vornDirectoryPath.h"

namespace mendkit {

namespace {

// Holds a COM interface for one operation; the last holder calls Release.
struct Releaser {
  // No null test is needed, as unique_ptr calls its deleter only for a non-null pointer.
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using Held = std::unique_ptr<Interface, Releaser>;

// Takes over the reference the caller already has; no AddRef is made.
template <class Interface>
Held<Interface> HoldInterface(Interface* object) {
  return Held<Interface>(object);
}

Held<IMalloc> GetShellAllocator() {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || allocator == nullptr) return {};
  return HoldInterface(allocator);
}

// What the callback receives as its data.
struct CallbackData {
  // The struct and the list pointer it refers to sit on Browse's stack, which is enough because
  // SHBrowseForFolderA returns only after the dialog has closed.
  CFolderBrowser* browser;
  LPCITEMIDLIST* startList;
};

void EnableOk(HWND dialog, bool enable) { EnableWindow(GetDlgItem(dialog, IDOK), enable ? TRUE : FALSE); }

}  // namespace

CFolderBrowser::CFolderBrowser(HWND owner, const std::string& caption, const std::string& title,
                               const std::string& rootPath, const std::string& startPath, UINT flags)
    : owner(owner), caption(caption), title(title), rootPath(rootPath), startPath(startPath), flags(flags) {}

std::string CFolderBrowser::Browse() {
  // Fetched before any list is made, because without it the lists could not be freed.
  const auto allocator = GetShellAllocator();
  if (!allocator) return std::string();
  LPITEMIDLIST rootList = PathToIDList(rootPath);
  LPITEMIDLIST startList = PathToIDList(startPath);
  LPCITEMIDLIST startForCallback = startList;
  CallbackData data{this, &startForCallback};

  char displayName[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  // A null root, as an empty rootPath gives, makes the dialog start its tree at the desktop.
  info.pidlRoot = rootList;
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = flags;
  info.lpfn = &CFolderBrowser::BrowseCallbackProc;
  info.lParam = reinterpret_cast<LPARAM>(&data);
  info.iImage = 0;

  std::string result;
  // Frees both lists on leaving Browse. It is declared after the allocator holder and so is
  // destroyed before it, while the raw pointer is still valid.
  struct Lists {
    IMalloc* allocator;
    LPITEMIDLIST root, start;
    ~Lists() {
      if (root) allocator->Free(root);
      if (start) allocator->Free(start);
    }
  } lists{allocator.get(), rootList, startList};

  // Null means the user cancelled, and the result stays empty.
  if (LPITEMIDLIST chosen = SHBrowseForFolderA(&info)) {
    result = IDListToPath(chosen);
    // The last character, not the last byte: a double-byte character may end in 0x5C.
    if (!result.empty() && !EndsWithSeparator(result)) result += '\\';
    allocator->Free(chosen);
  }
  return result;
}

int CALLBACK CFolderBrowser::BrowseCallbackProc(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto* callback = reinterpret_cast<CallbackData*>(data);
  if (callback == nullptr) return 0;
  switch (message) {
    case BFFM_INITIALIZED:
      callback->browser->OnInitialized(dialog, *callback->startList);
      return 0;
    case BFFM_SELCHANGED:
      callback->browser->OnSelChanged(dialog, reinterpret_cast<LPCITEMIDLIST>(lParam));
      return 0;
    // The shell sends this only for a name typed into the edit box, with BIF_VALIDATE set.
    // CGameFolderBrowser sets neither flag, so it does not get here.
    case BFFM_VALIDATEFAILEDA:
      return callback->browser->OnValidateFailed(dialog, reinterpret_cast<const char*>(lParam));
    default:
      return 0;
  }
}

void CFolderBrowser::OnInitialized(HWND dialog, LPCITEMIDLIST startList) {
  SetWindowTextA(dialog, caption.c_str());
  // FALSE tells the dialog that lParam is an item list and not a path string.
  if (startList != nullptr) SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(startList));
}

void CFolderBrowser::OnSelChanged(HWND dialog, LPCITEMIDLIST selection) {
  const std::string path = IDListToPath(selection);
  // An item without a file-system path gives "", which clears the status line. The line exists
  // only with BIF_STATUSTEXT.
  SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

int CFolderBrowser::OnValidateFailed(HWND dialog, const char* typedName) {
  std::string text;
  vornSDK::Common::FormatString(
      text, "入力されたフォルダ名\r\n%s\r\nは無効なフォルダ名です。\r\nフォルダの選択を続行しますか？",
      typedName ? typedName : "");
  vornSDK::Thread::EnsureMessageBoxFunction();
  const int answer = vornSDK::Thread::ShowMessageBox(dialog, text, "エラー", MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
  return answer == IDYES ? 1 : 0;
}

// Parses the path relative to the desktop folder, which accepts absolute paths. The list comes
// from the shell's allocator, so it must go back through IMalloc::Free and not delete.
LPITEMIDLIST CFolderBrowser::PathToIDList(const std::string& path) {
  if (path.empty()) return nullptr;
  IShellFolder* desktopFolder = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktopFolder)) || desktopFolder == nullptr) return nullptr;
  const auto desktop = HoldInterface(desktopFolder);
  auto wide = ToWideString(path);
  if (!wide) return nullptr;
  ULONG eaten = 0;
  LPITEMIDLIST list = nullptr;
  if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, &wide[0], &eaten, &list, nullptr))) return nullptr;
  return list;
}

std::string CFolderBrowser::IDListToPath(LPCITEMIDLIST list) {
  if (list == nullptr) return std::string();
  // SHGetPathFromIDListA is given no size and expects room for MAX_PATH characters.
  char buffer[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list, buffer)) return std::string();
  return buffer;
}

CGameFolderBrowser::CGameFolderBrowser()
    : CFolderBrowser(GetDesktopWindow(), InstallerTitle,
                     "Tolvek 基本パックがインストールされているフォルダを選択してください。", std::string(),
                     GetDesktopPath('\\'), BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT) {}

// The path may come with or without its trailing separator; MakeDirectoryPath makes it a prefix
// the names can be appended to.
bool CGameFolderBrowser::CheckGameFolderPath(const std::string& path) {
  if (path.empty()) return false;
  const std::string folder = MakeDirectoryPath(path, '\\');
  return vornSDK::Common::FileExists(folder + "tolvek.exe") && vornSDK::Common::FileExists(folder + "setting.exe") &&
         vornSDK::Common::DirectoryExists(folder + "main");
}

bool CGameFolderBrowser::CheckGameFolder(LPCITEMIDLIST list) { return CheckGameFolderPath(IDListToPath(list)); }

void CGameFolderBrowser::OnInitialized(HWND dialog, LPCITEMIDLIST startList) {
  // The base handler goes first because its selection message can itself change the dialog; the OK
  // state is then set last. With no start list the check sees an empty path and OK starts
  // disabled.
  CFolderBrowser::OnInitialized(dialog, startList);
  EnableOk(dialog, CheckGameFolder(startList));
}

void CGameFolderBrowser::OnSelChanged(HWND dialog, LPCITEMIDLIST selection) {
  CFolderBrowser::OnSelChanged(dialog, selection);
  EnableOk(dialog, CheckGameFolder(selection));
}

std::string GetDesktopPath(char separator) {
  const auto allocator = GetShellAllocator();
  if (!allocator) return std::string();
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)) || list == nullptr) return std::string();
  char buffer[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListA(list, buffer) != FALSE;
  // The list is freed before the result is examined, so both outcomes release it.
  allocator->Free(list);
  return found ? MakeDirectoryPath(buffer, separator) : std::string();
}

vornSDK::VTL::smart_ptr<WCHAR> ToWideString(const char* text) {
  if (text == nullptr || *text == '\0') return {};
  // The length -1 makes the count include the NUL: "abc" gives 4, and 5 zeroed elements are
  // allocated.
  const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (count <= 0) return {};
  vornSDK::VTL::smart_ptr<WCHAR> wide;
  wide.reset(new WCHAR[count + 1](), true, static_cast<std::size_t>(count + 1), true);
  MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], count);
  return wide;
}

vornSDK::VTL::smart_ptr<WCHAR> ToWideString(const std::string& text) { return ToWideString(text.c_str()); }

}  // namespace mendkit
