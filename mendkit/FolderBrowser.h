// One run of the shell's folder browser with its notifications handed to
// virtual handlers, and the installer's browser that lets the user confirm
// only a folder that holds the game.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <string>

#include "VTL/smart_ptr.h"

namespace mendkit {

class CFolderBrowser {
 public:
  CFolderBrowser(HWND owner, const std::string& caption, const std::string& title, const std::string& rootPath,
                 const std::string& startPath, UINT flags);
  virtual ~CFolderBrowser() = default;

  // The chosen folder's path ending in one '\', or "" for cancel (or when no
  // shell allocator is available).
  std::string Browse();

  static int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
  // Null for an empty or unparsable path; the caller frees the list.
  static LPITEMIDLIST PathToIDList(const std::string& path);
  // The item's file-system path, or "".
  static std::string IDListToPath(LPCITEMIDLIST list);

 protected:
  virtual void OnInitialized(HWND dialog, LPCITEMIDLIST startList);
  virtual void OnSelChanged(HWND dialog, LPCITEMIDLIST selection);
  // Nonzero keeps the dialog open.
  virtual int OnValidateFailed(HWND dialog, const char* typedName);

  HWND owner;
  std::string caption;
  std::string title;
  std::string rootPath;
  std::string startPath;
  UINT flags;
};

class CGameFolderBrowser : public CFolderBrowser {
 public:
  CGameFolderBrowser();
  ~CGameFolderBrowser() override = default;

  // True for a folder holding the start program and the configuration program
  // as files and "main" as a folder, tested in that order.
  static bool CheckGameFolder(LPCITEMIDLIST list);
  static bool CheckGameFolderPath(const std::string& path);

 protected:
  void OnInitialized(HWND dialog, LPCITEMIDLIST startList) override;
  void OnSelChanged(HWND dialog, LPCITEMIDLIST selection) override;
};

// The desktop folder's path made a folder path with `separator`, or "".
std::string GetDesktopPath(char separator);

// The text in the system's ANSI code page as wide characters (with the NUL;
// one element more than converted); an empty pointer for an empty text.
vornSDK::VTL::smart_ptr<WCHAR> ToWideString(const char* text);
vornSDK::VTL::smart_ptr<WCHAR> ToWideString(const std::string& text);

}  // namespace mendkit
