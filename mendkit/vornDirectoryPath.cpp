/*
 * Scans paths one character at a time, either to rewrite their separators or to learn whether the
 * last character is one.
 */
#include "vornDirectoryPath.h"

#include "Common/vornString.h"

namespace mendkit {

using vornSDK::Common::CharacterLength;

std::string MakeDirectoryPath(const std::string& path, char separator) {
  const char wanted = separator == '/' ? '/' : '\\';
  std::string result;
  result.reserve(path.size() + 1);
  bool lastIsSeparator = false;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = CharacterLength(path, i);
    if (length == 1 && (path[i] == '\\' || path[i] == '/')) {
      result += wanted;
      lastIsSeparator = true;
    } else {
      result.append(path, i, length);
      lastIsSeparator = false;
    }
    i += length;
  }
  // Repeated separators inside the text are kept one for one. "a/b" gains a final separator here,
  // while "a/b/" already ends with one and gains nothing.
  if (!result.empty() && !lastIsSeparator) result += wanted;
  return result;
}

bool EndsWithSeparator(const std::string& path) {
  bool last = false;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = CharacterLength(path, i);
    last = length == 1 && (path[i] == '\\' || path[i] == '/');
    i += length;
  }
  return last;
}

}  // namespace mendkit
