// The installer's resources: dialog template 102 with its controls, icon 101.
#pragma once

#include <windows.h>

namespace mendkit {

inline constexpr WORD InstallDialogTemplateId = 102;
inline constexpr WORD InstallerIconId = 101;
inline constexpr int InstallButtonId = 1000;
inline constexpr int GuidePageButtonId = 1001;
inline constexpr int DescriptionTextId = 1002;

// Registers the templates with the user layer (once; later calls do nothing).
void RegisterInstallerResources();

}  // namespace mendkit
