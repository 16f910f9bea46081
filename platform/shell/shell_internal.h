// Helpers shared inside platform/shell: item id lists, Windows paths of the
// desktop's folders, the transcript's quoting and the log.
#pragma once

#include <shlobj.h>
#include <platform/not_supported.h>

#include <optional>
#include <string>

namespace platform::shell {

// A new list (task allocator) for a file-system folder, or for a virtual item
// without a path (kind names it: "computer", "network").
LPITEMIDLIST MakePathList(const std::string& windowsPath);
LPITEMIDLIST MakeVirtualList(const std::string& kind);
// The Windows path a list names; nullopt for a virtual item or a bad list.
std::optional<std::string> PathOfList(LPCITEMIDLIST list);

// A Windows path in one form: '/' made '\', trailing separators removed
// except for a root ("\" or "X:\"; "X:" becomes "X:\"), relative paths made
// absolute from the current folder. Lead bytes are respected, so a trailing
// 0x5C that ends a double-byte character is kept.
std::string NormalizeWindowsPath(const std::string& path);
// The last component (code page 932); the whole path for a root.
std::string LastComponent(const std::string& normalizedPath);
// The Windows path of a native folder; nullopt when its name has no code page
// 932 form.
std::optional<std::string> WindowsPathOfNative(const std::string& nativeUtf8);
// True when the Windows path names an existing folder.
bool IsFolder(const std::string& windowsPath);

// The desktop folder (Windows path), when it exists.
std::optional<std::string> DesktopFolder();

using ::platform::LogNotSupported;

// Puts the environment's desktop in place unless one was chosen already.
void EnsureDesktop();

}  // namespace platform::shell

namespace platform {
struct ShellOpenRequest;
}
namespace platform::shell {
// Resolves the request's target (an address, or a path that must exist) and
// starts the desktop's opener on it.
INT_PTR OpenWithOpener(const ShellOpenRequest& request);
}  // namespace platform::shell
