// The address of the maker's guide page, which the dialog's second button
// opens. A setting: the default below, replaced by the environment variable
// MENDKIT_GUIDE_URL when that is set and not empty.
#pragma once

#include <string>

namespace mendkit {

inline constexpr const char* DefaultGuidePageAddress = "https://tolvek.example/basicpack/";
inline constexpr const char* GuidePageVariable = "MENDKIT_GUIDE_URL";

std::string GetGuidePageAddress();

}  // namespace mendkit
