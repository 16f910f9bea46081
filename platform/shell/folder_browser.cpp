// SHBrowseForFolderA: the layer's own dialog template, run modally, with the
// desktop's folder chooser showing it. The dialog procedure keeps the
// selection, talks to the program's callback and answers the list.
#include <platform/codepage.h>
#include <platform/desktop.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "shell_internal.h"

namespace platform::shell {
namespace {

// Lets the user pick a folder in a modal dialog and returns it as an item list. SHBrowseForFolderA
// registers the template, ties it to the desktop's chooser and runs the dialog with a BrowseRun on
// its stack, which BrowserProc reaches through DWLP_USER. Selection messages update that record
// and are passed on to the program's callback, which may send BFFM messages back. OK turns the
// stored selection into the result. The template and its backend must be registered before the
// dialog is run.
constexpr UINT kFlagsBuilt = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS |
                             BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;

// State of one call, alive for as long as the modal dialog runs; info still belongs to the caller.
struct BrowseRun {
  LPBROWSEINFOA info = nullptr;
  std::shared_ptr<FolderChooser> chooser;
  bool haveSelection = false;
  // True for a selected item with no file system path. OK does not accept such an item.
  bool selectionVirtual = false;
  std::string selection;  // Windows path
  // Made when OK is accepted; ownership then passes to the caller of SHBrowseForFolderA.
  LPITEMIDLIST result = nullptr;
};

// The template is the same for each call, so it is built and registered once, even if several
// threads browse at the same time.
void RegisterBrowserTemplate() {
  static std::once_flag once;
  std::call_once(once, [] {
    DialogTemplate browser;
    browser.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    browser.cx = 380;  // room for the chooser's own sidebar and columns
    browser.cy = 300;
    browser.caption = "フォルダの参照";
    browser.pointSize = 9;
    browser.faceName = "ＭＳ Ｐゴシック";
    auto item = [&](int id, const char* className, const char* text, DWORD style, short x, short y, short cx,
                    short cy) {
      DialogItemTemplate entry;
      entry.id = static_cast<WORD>(id);
      entry.className = className;
      entry.text = text;
      entry.style = WS_CHILD | WS_VISIBLE | style;
      entry.x = x;
      entry.y = y;
      entry.cx = cx;
      entry.cy = cy;
      browser.items.push_back(entry);
    };
    item(kFolderBrowserTitle, "STATIC", "", SS_LEFT, 8, 6, 364, 22);
    item(kFolderBrowserTree, "STATIC", "", SS_LEFT, 8, 30, 364, 214);
    item(kFolderBrowserStatus, "STATIC", "", SS_LEFT, 8, 250, 364, 12);
    item(IDOK, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 258, 276, 54, 16);
    item(IDCANCEL, "BUTTON", "キャンセル", WS_TABSTOP | BS_PUSHBUTTON, 318, 276, 54, 16);
    RegisterDialogTemplate(kFolderBrowserTemplate, std::move(browser));
  });
}

int Callback(BrowseRun& run, HWND dialog, UINT message, LPARAM lParam) {
  // The callback is optional; without one, notifications do nothing and answer 0.
  if (!run.info->lpfn) return 0;
  return run.info->lpfn(dialog, message, lParam, run.info->lParam);
}

// At most MAX_PATH - 1 bytes, never cutting a double-byte character.
void CopyName(const std::string& name, LPSTR out) {
  size_t length = 0;
  while (length < name.size()) {
    const size_t step = IsCp932LeadByte(static_cast<unsigned char>(name[length])) ? 2 : 1;
    // Stops before a character that does not fit whole: with MAX_PATH at 260 the limit is 259
    // bytes, so after 258 bytes a double-byte character is left out and the name ends at 258.
    if (length + step > MAX_PATH - 1) break;
    length += step;
  }
  std::memcpy(out, name.data(), length);
  out[length] = '\0';
}

void ShowSelection(BrowseRun& run, HWND dialog, const std::optional<std::string>& path) {
  // An empty optional, as from a list without a path, leaves the chooser where it is.
  if (path) run.chooser->ShowFolder(dialog, NormalizeWindowsPath(*path));
}

INT_PTR CALLBACK BrowserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* run = reinterpret_cast<BrowseRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    run = reinterpret_cast<BrowseRun*>(lParam);
    // Stored before any other work, because the steps below can send messages back to this
    // procedure, which needs the record to answer them.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    SetDlgItemTextA(dialog, kFolderBrowserTitle, run->info->lpszTitle ? run->info->lpszTitle : "");
    if (!(run->info->ulFlags & BIF_STATUSTEXT)) ShowWindow(GetDlgItem(dialog, kFolderBrowserStatus), SW_HIDE);
    // The tree opens at its root: the given one, else the desktop.
    ShowSelection(*run, dialog, run->info->pidlRoot ? PathOfList(run->info->pidlRoot) : DesktopFolder());
    // Sent after the title, status line and root are set up, so a selection made by the callback
    // replaces the root and is not overwritten by it.
    Callback(*run, dialog, BFFM_INITIALIZED, 0);
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no record yet and get the default handling.
  if (!run) return FALSE;
  const bool statusLine = (run->info->ulFlags & BIF_STATUSTEXT) != 0;
  switch (message) {
    case kFolderSelectionMessage: {
      const bool isVirtual = wParam == 1 || !lParam;
      const std::string path = isVirtual ? std::string() : reinterpret_cast<const char*>(lParam);
      // A repeat of the same selection is dropped, so the callback hears of changes only.
      // haveSelection lets the first one through even if it equals the record's initial values.
      if (run->haveSelection && run->selectionVirtual == isVirtual && run->selection == path) return TRUE;
      run->haveSelection = true;
      run->selectionVirtual = isVirtual;
      run->selection = path;
      LPITEMIDLIST list = isVirtual ? MakeVirtualList("folder") : MakePathList(path);
      Callback(*run, dialog, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
      // The list is lent to the callback for the length of the call and freed here, so a program
      // that wants to keep it must copy it.
      ILFree(list);
      return TRUE;
    }
    case BFFM_SETSTATUSTEXTA:
      // Without BIF_STATUSTEXT the status line is hidden, and its text messages are accepted but
      // change nothing.
      if (statusLine) SetDlgItemTextA(dialog, kFolderBrowserStatus, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    case BFFM_SETSTATUSTEXTW:
      if (statusLine)
        SetDlgItemTextA(dialog, kFolderBrowserStatus,
                        lParam ? Cp932FromUtf16(reinterpret_cast<LPCWSTR>(lParam)).c_str() : "");
      return TRUE;
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
      return TRUE;
    case BFFM_SETSELECTIONA:
      // A nonzero wParam means lParam is a path string; zero means it is an item list. The wide
      // form below differs only in the string's encoding.
      if (wParam) {
        if (lParam) ShowSelection(*run, dialog, std::string(reinterpret_cast<LPCSTR>(lParam)));
      } else {
        ShowSelection(*run, dialog, PathOfList(reinterpret_cast<LPCITEMIDLIST>(lParam)));
      }
      return TRUE;
    case BFFM_SETSELECTIONW:
      if (wParam) {
        if (lParam) ShowSelection(*run, dialog, Cp932FromUtf16(reinterpret_cast<LPCWSTR>(lParam)));
      } else {
        ShowSelection(*run, dialog, PathOfList(reinterpret_cast<LPCITEMIDLIST>(lParam)));
      }
      return TRUE;
    case BFFM_SETOKTEXT:
      // BFFM_SETOKTEXT carries UTF-16 text, so it is converted to code page 932 for the ANSI call.
      if (lParam) SetDlgItemTextA(dialog, IDOK, Cp932FromUtf16(reinterpret_cast<LPCWSTR>(lParam)).c_str());
      return TRUE;
    case BFFM_SETEXPANDED:
      LogNotSupported("SHBrowseForFolderA", "BFFM_SETEXPANDED (the chooser opens folders itself)");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // A disabled OK, or no folder to answer, keeps the dialog open (the
        // Enter key reaches here even while OK is disabled).
        if (!IsWindowEnabled(GetDlgItem(dialog, IDOK)) || !run->haveSelection || run->selectionVirtual) return TRUE;
        run->result = MakePathList(run->selection);
        // The caller's buffer gets only the last part of the path; the full path is in the
        // returned list. CopyName assumes room for MAX_PATH bytes.
        if (run->info->pszDisplayName) CopyName(LastComponent(run->selection), run->info->pszDisplayName);
        run->info->iImage = 0;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace
}  // namespace platform::shell

using namespace platform;
using namespace platform::shell;

LPITEMIDLIST WINAPI SHBrowseForFolderA(LPBROWSEINFOA info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Flags outside the supported set are logged and otherwise ignored; the dialog is still shown.
  if (info->ulFlags & ~kFlagsBuilt) {
    char flags[32];
    std::snprintf(flags, sizeof flags, "flags 0x%x", info->ulFlags & ~kFlagsBuilt);
    LogNotSupported("SHBrowseForFolderA", flags);
  }
  RegisterBrowserTemplate();
  auto chooser = CurrentDesktop()->Folders();
  if (!chooser) {
    LogNotSupported("SHBrowseForFolderA", "this desktop has no folder chooser");
    return nullptr;
  }
  // The chooser becomes the backend for this template alone, and must be in place before
  // DialogBoxParamA creates the dialog.
  SetDialogBackend(kFolderBrowserTemplate, chooser);
  BrowseRun run;
  run.info = info;
  run.chooser = chooser;
  // The desktop window as owner is treated as no owner, since a modal dialog disables its owner
  // while it runs.
  HWND owner = info->hwndOwner == GetDesktopWindow() ? nullptr : info->hwndOwner;
  const INT_PTR answer = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kFolderBrowserTemplate), owner, BrowserProc,
                                         reinterpret_cast<LPARAM>(&run));
  if (answer == -1) LogNotSupported("SHBrowseForFolderA", "the folder chooser could not be shown");
  // Only an accepted OK hands the list to the caller, who must free it. A cancel or a failed
  // dialog gives null, and a list left over is freed below.
  if (answer == IDOK && run.result) return run.result;
  if (run.result) ILFree(run.result);
  return nullptr;
}
