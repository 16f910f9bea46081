// LoadStringA over the program's registered table and over the string tables of
// program files loaded as data.
#include <platform/codepage.h>
#include <platform/modules.h>
#include <platform/string_resources.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

// Looks strings up by id and copies them into a caller's buffer. The program's own strings sit in
// one process-wide map, filled by registration and guarded by its lock. A null or main instance
// reads that map, and another instance is treated as a data file whose image is searched and
// converted to code page 932.
struct StringTable {
  std::mutex lock;
  std::map<UINT, std::string> strings;
};

StringTable& ProgramStrings() {
  static StringTable* table = new StringTable;  // read during exit too
  return *table;
}

}  // namespace

// Registering an id again replaces its text, and a null text is stored as an empty string.
void RegisterStringTable(std::span<const ResourceString> strings) {
  StringTable& table = ProgramStrings();
  std::lock_guard guard(table.lock);
  for (const ResourceString& entry : strings) table.strings[entry.id] = entry.text ? entry.text : "";
}

}  // namespace platform

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Emptied before the lookup, so a caller that ignores a failure still reads a terminated string.
  buffer[0] = '\0';
  std::string text;
  if (instance == nullptr || instance == platform::MainInstance()) {
    platform::StringTable& table = platform::ProgramStrings();
    std::lock_guard guard(table.lock);
    const auto found = table.strings.find(id);
    if (found == table.strings.end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return 0;
    }
    // Copied while the lock is held, since a later registration may replace the stored string.
    text = found->second;
  } else {
    const std::vector<unsigned char>* image = platform::DataFileImage(instance);
    if (image == nullptr) return 0;
    const std::optional<std::u16string> wide = platform::FindImageString(*image, id);
    if (!wide) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return 0;
    }
    text = platform::Cp932FromUtf16(*wide);
  }
  // Cut to the buffer, never inside a double-byte character.
  size_t length = std::min(text.size(), static_cast<size_t>(bufferMax - 1));
  size_t whole = 0;
  // With bufferMax 4 and two double-byte characters, length is 3; the second character would end
  // at 4, so 2 bytes are copied.
  while (whole < length) {
    const size_t width = platform::IsCp932LeadByte(static_cast<unsigned char>(text[whole])) ? 2 : 1;
    if (whole + width > length) break;
    whole += width;
  }
  std::memcpy(buffer, text.data(), whole);
  buffer[whole] = '\0';
  return static_cast<int>(whole);
}
