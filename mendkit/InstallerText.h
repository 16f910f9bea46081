// The installer's title: the dialog's, the folder browser's and every box's
// caption.
#pragma once

namespace mendkit {

inline constexpr const char* InstallerTitle = "Tolvek 修正パッチ";

}  // namespace mendkit
