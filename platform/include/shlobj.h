// The shell namespace as far as folders go: item id lists, the desktop
// folder, special folder locations and the folder browser.
//
// An item id list names a file-system folder (by its Windows path) or a
// virtual item without a path (the computer, the network). Lists handed out
// here come from the task allocator: free them with IMalloc::Free (SHGetMalloc),
// CoTaskMemFree or ILFree.
#pragma once

#include <windows.h>
#include <objbase.h>

#pragma pack(push, 1)
typedef struct _SHITEMID {
  USHORT cb;  // size of this item, cb included; 0 ends the list
  BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;

typedef struct _ITEMIDLIST {
  SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* PIDLIST_RELATIVE;
typedef const ITEMIDLIST* PCUIDLIST_RELATIVE;
typedef ITEMIDLIST* PITEMID_CHILD;
typedef const ITEMIDLIST* PCUITEMID_CHILD;
typedef const ITEMIDLIST** PCUITEMID_CHILD_ARRAY;
typedef const ITEMIDLIST* PCIDLIST_RELATIVE;

void WINAPI ILFree(LPITEMIDLIST list);

// ---- Special folders ---------------------------------------------------------
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_DRIVES 0x0011
#define CSIDL_NETWORK 0x0012
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_PROFILE 0x0028

// CSIDL_DESKTOP and CSIDL_DESKTOPDIRECTORY: the desktop folder (XDG_DESKTOP_DIR,
// else the desktop's user folder); E_FAIL when it does not exist.
// CSIDL_PERSONAL and CSIDL_PROFILE: the home folder; CSIDL_APPDATA and
// CSIDL_LOCAL_APPDATA: the user's configuration and data folders;
// CSIDL_DRIVES and CSIDL_NETWORK: virtual items. Others: E_INVALIDARG.
HRESULT WINAPI SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// The Windows path of a file-system item (code page 932, at most MAX_PATH
// bytes with the NUL); FALSE and "" for a virtual item or a bad list.
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
#define SHGetPathFromIDList SHGetPathFromIDListA
// The task allocator (one object for the process; AddRef and Release count
// nothing).
HRESULT WINAPI SHGetMalloc(LPMALLOC* malloc);

// ---- The desktop folder ------------------------------------------------------
typedef ULONG SFGAOF;
#define SFGAO_FOLDER 0x20000000UL
#define SFGAO_FILESYSTEM 0x40000000UL
#define SFGAO_HASSUBFOLDER 0x80000000UL
#define SFGAO_FILESYSANCESTOR 0x10000000UL

typedef DWORD SHCONTF;
typedef DWORD SHGDNF;
struct IEnumIDList;

typedef struct _STRRET {
  UINT uType;
  union {
    LPWSTR pOleStr;
    UINT uOffset;
    char cStr[MAX_PATH];
  };
} STRRET, *LPSTRRET;

// Only ParseDisplayName is built; the other operations answer E_NOTIMPL
// (said in the log).
struct IShellFolder : public IUnknown {
  // A file-system path (absolute, or relative to the current folder) that
  // exists becomes a new list; HRESULT 0x80070002 for one that does not.
  virtual HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND owner, LPBC bindContext, LPWSTR displayName,
                                                      ULONG* eaten, PIDLIST_RELATIVE* list, ULONG* attributes) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** items) = 0;
  virtual HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE list, LPBC bindContext, REFIID riid,
                                                  void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE list, LPBC bindContext, REFIID riid,
                                                   void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM column, PCUIDLIST_RELATIVE first,
                                                PCUIDLIST_RELATIVE second) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateViewObject(HWND owner, REFIID riid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY lists, SFGAOF* attributes) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY lists, REFIID riid,
                                                   UINT* reserved, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD list, SHGDNF flags, STRRET* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetNameOf(HWND owner, PCUITEMID_CHILD list, LPCWSTR name, SHGDNF flags,
                                               PITEMID_CHILD* newList) = 0;

 protected:
  ~IShellFolder() = default;
};
typedef IShellFolder* LPSHELLFOLDER;

extern const IID IID_IShellFolder;

HRESULT WINAPI SHGetDesktopFolder(IShellFolder** folder);

// ---- The folder browser ------------------------------------------------------
typedef int(CALLBACK* BFFCALLBACK)(HWND dialog, UINT message, LPARAM lParam, LPARAM data);

typedef struct _browseinfoA {
  HWND hwndOwner;
  LPCITEMIDLIST pidlRoot;  // null: the desktop
  LPSTR pszDisplayName;    // MAX_PATH bytes: receives the chosen folder's name
  LPCSTR lpszTitle;        // the text above the folders
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;  // handed to the callback
  int iImage;
} BROWSEINFOA, *PBROWSEINFOA, *LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_BROWSEINCLUDEURLS 0x00000080
#define BIF_NONEWFOLDERBUTTON 0x00000200
#define BIF_BROWSEFORCOMPUTER 0x00001000
#define BIF_BROWSEFORPRINTER 0x00002000
#define BIF_BROWSEINCLUDEFILES 0x00004000
#define BIF_SHAREABLE 0x00008000

// Messages to the callback.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_VALIDATEFAILEDW 4
#define BFFM_IUNKNOWN 5
// Messages the callback sends to the dialog.
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSELECTIONW (WM_USER + 103)
#define BFFM_SETSTATUSTEXTW (WM_USER + 104)
#define BFFM_SETOKTEXT (WM_USER + 105)
#define BFFM_SETEXPANDED (WM_USER + 106)
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTA
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

// Runs the browser modally on the calling thread (the desktop's folder
// chooser, <platform/desktop.h>). The dialog is a window of its own: its
// title, OK button (GetDlgItem(dialog, IDOK)) and status line answer the
// usual calls. Answers the chosen folder's list, or null for cancel. The edit
// box and validation are not offered (said in the log).
LPITEMIDLIST WINAPI SHBrowseForFolderA(LPBROWSEINFOA info);
#define SHBrowseForFolder SHBrowseForFolderA
