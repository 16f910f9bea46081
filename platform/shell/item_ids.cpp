// Item id lists, the task allocator and the desktop folder.
//
// A list here holds one item: a four-byte tag ("FSP" for a file-system
// folder, "VIR" for a virtual item) and a NUL-ended text (the Windows path, or
// the virtual item's kind), then the two zero bytes that end every list.
#include <platform/codepage.h>
#include <platform/paths.h>

#include <malloc.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "shell_internal.h"

// Builds and reads the shell's item id lists and answers the COM-style calls around them.
// SHGetSpecialFolderLocation and ParseDisplayName turn a folder id or a display name into a
// Windows path, which MakePathList packs into a list; SHGetPathFromIDListA takes it out again
// through PathOfList and ReadList. Memory for the lists comes from CoTaskMemAlloc, so the caller
// that receives one owns it and may release it with ILFree, CoTaskMemFree or the shared
// allocator's Free. The folder object is reference counted, while the allocator lives as long as
// the process.
const IID IID_IMalloc = {0x00000002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellFolder = {0x000214E6, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace platform::shell {
namespace {

const IID kUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr char kPathTag[4] = {'F', 'S', 'P', 0};
constexpr char kVirtualTag[4] = {'V', 'I', 'R', 0};
// The item's size field has 16 bits and counts itself, the tag, the text and its NUL, so the
// longest text is 65528 bytes.
constexpr size_t kMaxText = 0xFFFF - 2 - 4 - 1;

// Null means that the text is too long or memory ran out. For the text "C:\A", cb is 2 + 4 + 4 + 1
// = 11 and 13 bytes are allocated; the ending zeros go to offsets 11 and 12.
LPITEMIDLIST MakeList(const char (&tag)[4], const std::string& text) {
  if (text.size() > kMaxText) return nullptr;
  const size_t cb = 2 + 4 + text.size() + 1;
  auto* bytes = static_cast<unsigned char*>(CoTaskMemAlloc(cb + 2));
  if (!bytes) return nullptr;
  const USHORT size = static_cast<USHORT>(cb);
  std::memcpy(bytes, &size, 2);
  std::memcpy(bytes + 2, tag, 4);
  std::memcpy(bytes + 6, text.c_str(), text.size() + 1);
  bytes[cb] = bytes[cb + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(bytes);
}

// The tag and text of a list made here; false for anything else.
bool ReadList(LPCITEMIDLIST list, const char** tag, std::string* text) {
  if (!list) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(list);
  USHORT cb;
  std::memcpy(&cb, bytes, 2);
  // This also turns away an empty list, whose first size is 0, before the tag is read.
  if (cb < 2 + 4 + 1) return false;
  const char* found = nullptr;
  // The answer points at our own constant, not into the list, so callers can compare tags by
  // address.
  if (std::memcmp(bytes + 2, kPathTag, 4) == 0) found = kPathTag;
  if (std::memcmp(bytes + 2, kVirtualTag, 4) == 0) found = kVirtualTag;
  // The item must end in a NUL, which keeps the reading of the text below inside the item.
  if (!found || bytes[cb - 1] != 0) return false;
  // Copied, not read through a pointer: cb may be odd, which leaves this field unaligned.
  USHORT end;
  std::memcpy(&end, bytes + cb, 2);
  // A second item follows, and lists made here hold just one.
  if (end != 0) return false;
  *tag = found;
  text->assign(reinterpret_cast<const char*>(bytes + 6));
  return true;
}

// The one allocator of the process.
class TaskAllocator final : public IMalloc {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == kUnknown || riid == IID_IMalloc) {
      *object = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the object is never deleted; an unbalanced Release does no
  // harm, and QueryInterface needs no AddRef.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  void* STDMETHODCALLTYPE Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
  void* STDMETHODCALLTYPE Realloc(void* block, SIZE_T size) override { return CoTaskMemRealloc(block, size); }
  void STDMETHODCALLTYPE Free(void* block) override { CoTaskMemFree(block); }
  SIZE_T STDMETHODCALLTYPE GetSize(void* block) override {
    // This is the usable size of the block, which may be larger than the size asked for.
    return block ? malloc_usable_size(block) : static_cast<SIZE_T>(-1);
  }
  // By IMalloc's convention -1 means "cannot tell" and 0 "not ours".
  int STDMETHODCALLTYPE DidAlloc(void* block) override { return block ? -1 : 0; }
  void STDMETHODCALLTYPE HeapMinimize() override {}
};

// Allocated and never destroyed, so that pointers given out by SHGetMalloc still work while static
// objects are torn down at exit.
TaskAllocator& Allocator() {
  static TaskAllocator* allocator = new TaskAllocator;
  return *allocator;
}

// Shared ending of the methods below; those with an output pointer set it to null first, so a
// caller that overlooks the error finds no stray value.
HRESULT NotBuilt(const char* operation) {
  LogNotSupported(operation, "only ParseDisplayName of the desktop folder is built");
  return E_NOTIMPL;
}

class DesktopShellFolder final : public IShellFolder {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == kUnknown || riid == IID_IShellFolder) {
      AddRef();
      *object = static_cast<IShellFolder*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // The name goes from UTF-16 to code page 932, is normalized and must exist on disk under its
  // native path. The list stores the normalized Windows path, not the native one. On failure the
  // list is null, and eaten and attributes stay untouched.
  HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, LPBC, LPWSTR displayName, ULONG* eaten,
                                             PIDLIST_RELATIVE* list, ULONG* attributes) override {
    if (!list) return E_POINTER;
    *list = nullptr;
    if (!displayName) return E_INVALIDARG;
    std::u16string_view wide(displayName);
    if (wide.starts_with(u"::")) {
      LogNotSupported("IShellFolder::ParseDisplayName", "names of virtual folders");
      return E_INVALIDARG;
    }
    const std::string path = NormalizeWindowsPath(Cp932FromUtf16(wide));
    auto native = NativePath(path.c_str());
    struct stat info {};
    if (wide.empty() || !native || stat(native->c_str(), &info) != 0)
      return MAKE_HRESULT(1, 7, ERROR_FILE_NOT_FOUND);
    *list = MakePathList(path);
    if (!*list) return E_OUTOFMEMORY;
    // The whole name is always consumed, counted in UTF-16 units of the name as given, not in
    // bytes of the converted path.
    if (eaten) *eaten = static_cast<ULONG>(wide.size());
    if (attributes) {
      // On entry attributes holds the bits the caller asks about, and the mask leaves those that
      // apply: asking for SFGAO_FOLDER on a plain file gives 0.
      const ULONG known = SFGAO_FILESYSTEM | (S_ISDIR(info.st_mode) ? SFGAO_FOLDER : 0);
      *attributes &= known;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList** items) override {
    if (items) *items = nullptr;
    return NotBuilt("IShellFolder::EnumObjects");
  }
  HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, LPBC, REFIID, void** object) override {
    if (object) *object = nullptr;
    return NotBuilt("IShellFolder::BindToObject");
  }
  HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, LPBC, REFIID, void** object) override {
    if (object) *object = nullptr;
    return NotBuilt("IShellFolder::BindToStorage");
  }
  HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override {
    return NotBuilt("IShellFolder::CompareIDs");
  }
  HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void** object) override {
    if (object) *object = nullptr;
    return NotBuilt("IShellFolder::CreateViewObject");
  }
  HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override {
    return NotBuilt("IShellFolder::GetAttributesOf");
  }
  HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void** object) override {
    if (object) *object = nullptr;
    return NotBuilt("IShellFolder::GetUIObjectOf");
  }
  HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET*) override {
    return NotBuilt("IShellFolder::GetDisplayNameOf");
  }
  HRESULT STDMETHODCALLTYPE SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* newList) override {
    if (newList) *newList = nullptr;
    return NotBuilt("IShellFolder::SetNameOf");
  }

 private:
  // Starts at 1, the reference that SHGetDesktopFolder hands to its caller.
  ULONG references_ = 1;
};

// Takes the variable if it holds an absolute path, else HOME plus the relative part: with
// XDG_CONFIG_HOME unset and HOME=/home/u, "/.config" gives /home/u/.config. An absolute value that
// names no existing folder gives nothing; HOME is not tried then.
std::optional<std::string> NativeFolderOf(const char* variable, const char* homeRelative) {
  std::string native;
  if (const char* set = std::getenv(variable); set && set[0] == '/') {
    native = set;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    native = std::string(home) + homeRelative;
  } else {
    return std::nullopt;
  }
  struct stat info {};
  if (stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return WindowsPathOfNative(native);
}

}  // namespace

LPITEMIDLIST MakePathList(const std::string& windowsPath) { return MakeList(kPathTag, windowsPath); }
LPITEMIDLIST MakeVirtualList(const std::string& kind) { return MakeList(kVirtualTag, kind); }

std::optional<std::string> PathOfList(LPCITEMIDLIST list) {
  const char* tag = nullptr;
  std::string text;
  // Comparing addresses suffices, as ReadList answers with kPathTag itself. A virtual item has no
  // path and gives nothing.
  if (!ReadList(list, &tag, &text) || tag != kPathTag) return std::nullopt;
  return text;
}

}  // namespace platform::shell

using namespace platform::shell;

// A size of 0 becomes 1 here and in the realloc below, so null means only that memory ran out, and
// a realloc to 0 does not free the block.
LPVOID WINAPI CoTaskMemAlloc(SIZE_T size) { return std::malloc(size ? size : 1); }
LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T size) { return std::realloc(block, size ? size : 1); }
void WINAPI CoTaskMemFree(LPVOID block) { std::free(block); }

HRESULT WINAPI CoGetMalloc(DWORD, LPMALLOC* malloc) { return SHGetMalloc(malloc); }

HRESULT WINAPI SHGetMalloc(LPMALLOC* malloc) {
  if (!malloc) return E_INVALIDARG;
  *malloc = &Allocator();
  return S_OK;
}

void WINAPI ILFree(LPITEMIDLIST list) { CoTaskMemFree(list); }

BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
  if (!path) return FALSE;
  path[0] = '\0';
  auto text = PathOfList(list);
  // The caller's buffer must hold MAX_PATH (260) bytes: 259 bytes of path and the NUL fit. A
  // longer path fails and leaves an empty string instead of a cut path.
  if (!text || text->size() >= MAX_PATH) return FALSE;
  std::memcpy(path, text->c_str(), text->size() + 1);
  return TRUE;
}

HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  std::optional<std::string> path;
  switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: path = DesktopFolder(); break;
    case CSIDL_PERSONAL:
    case CSIDL_PROFILE: path = NativeFolderOf("HOME", ""); break;
    case CSIDL_APPDATA: path = NativeFolderOf("XDG_CONFIG_HOME", "/.config"); break;
    case CSIDL_LOCAL_APPDATA: path = NativeFolderOf("XDG_DATA_HOME", "/.local/share"); break;
    // Virtual folders have no path, so they return here and skip the path check below.
    case CSIDL_DRIVES:
      *list = MakeVirtualList("computer");
      return *list ? S_OK : E_OUTOFMEMORY;
    case CSIDL_NETWORK:
      *list = MakeVirtualList("network");
      return *list ? S_OK : E_OUTOFMEMORY;
    default:
      LogNotSupported("SHGetSpecialFolderLocation", "folder " + std::to_string(folder));
      return E_INVALIDARG;
  }
  // The id is known, but its folder could not be found.
  if (!path) return E_FAIL;
  *list = MakePathList(*path);
  return *list ? S_OK : E_OUTOFMEMORY;
}

HRESULT WINAPI SHGetDesktopFolder(IShellFolder** folder) {
  if (!folder) return E_INVALIDARG;
  *folder = new DesktopShellFolder;
  return S_OK;
}
