// INI file reads. The file is parsed into sections and keys in file order;
// repeated sections and keys are kept as they stand (they are listed twice,
// lookups find the first), so a caller can tell a damaged file.
#include <platform/codepage.h>
#include <platform/paths.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Answers profile queries by reading and parsing the whole file again on each call, so no state is
// shared between calls. The bytes pass through Parse into a Document, a lookup picks the section
// and key, and CopyNameList or CopyText fits the answer to the caller's buffer. Name lists are
// views into the Document's strings, so the Document must outlive them. A file that cannot be read
// counts as an empty one, which leads to an empty list or the default text.
struct Entry {
  std::string key;
  std::string value;
};

struct Section {
  std::string name;
  std::vector<Entry> entries;
};

using Document = std::vector<Section>;

bool ReadFileBytes(LPCSTR file_name, std::string& bytes) {
  if (!file_name || !*file_name) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::optional<std::string> native = platform::NativePath(file_name);
  if (!native) return false;
  std::ifstream in(*native, std::ios::binary);
  if (!in) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

Document Parse(std::string_view bytes) {
  Document document;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = Trim(bytes.substr(pos, end - pos));
    pos = end;
    // Steps over CR, LF or the pair CR LF as one ending; pos always moves on, so the loop ends
    // even without a final newline.
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // The length is close - 1 because the name starts at index 1: "[ab]" has close 3 and gives
      // two characters. Without a bracket the rest of the line is the name.
      std::string_view name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
      document.push_back(Section{std::string(Trim(name)), {}});
      continue;
    }
    if (document.empty()) continue;  // lines before the first section belong to none
    // Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c"; a line with
    // none becomes a key with an empty value.
    size_t equals = line.find('=');
    Entry entry;
    if (equals == std::string_view::npos) {
      entry.key = std::string(line);
    } else {
      entry.key = std::string(Trim(line.substr(0, equals)));
      entry.value = std::string(Trim(line.substr(equals + 1)));
    }
    if (entry.key.empty()) continue;
    document.back().entries.push_back(std::move(entry));
  }
  return document;
}

unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Case-insensitive for ASCII letters only; the second byte of a Shift_JIS
// character is compared as it stands.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    // A second byte can fall in the ASCII letter range, so folding it would make two different
    // characters equal. The pair is compared whole and skipped.
    if (platform::IsCp932LeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(ca) != FoldAscii(cb)) return false;
  }
  return true;
}

const Section* FindSection(const Document& document, std::string_view name) {
  for (const Section& section : document) {
    if (NamesEqual(section.name, name)) return &section;
  }
  return nullptr;
}

// Copies a list of NUL-ended names with its closing NUL.
DWORD CopyNameList(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::string list;
  for (std::string_view name : names) {
    list.append(name);
    list.push_back('\0');
  }
  // The extra byte is the closing NUL. "ab" and "cd" make 6 bytes, so a size of 7 holds them and 6
  // is returned; with size 6, four bytes are copied, two NULs follow and 4 is returned.
  if (list.size() + 1 <= size) {
    list.copy(buffer, list.size());
    buffer[list.size()] = '\0';
    if (list.empty() && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  list.copy(buffer, size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  // Strictly less leaves room for the NUL: "abcd" with size 4 is cut to "abc" and returns 3.
  if (text.size() < size) {
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
  }
  text.copy(buffer, size - 1);
  buffer[size - 1] = '\0';
  return size - 1;
}

std::string_view Unquote(std::string_view value) {
  // The size test keeps a lone quote from matching itself as both ends; only one outer pair is
  // removed.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::vector<std::string_view> SectionNames(const Document& document) {
  std::vector<std::string_view> names;
  for (const Section& section : document) names.push_back(section.name);
  return names;
}

}  // namespace

DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file_name) {
  std::string bytes;
  if (!ReadFileBytes(file_name, bytes)) return CopyNameList({}, buffer, size);
  // The parsed temporary lives until the end of this statement, so the name views stay valid
  // during the copy.
  return CopyNameList(SectionNames(Parse(bytes)), buffer, size);
}

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_text, LPSTR buffer,
                                      DWORD size, LPCSTR file_name) {
  std::string bytes;
  bool have_file = ReadFileBytes(file_name, bytes);
  Document document = have_file ? Parse(bytes) : Document{};
  if (!section) return CopyNameList(SectionNames(document), buffer, size);

  const Section* found = FindSection(document, section);
  if (!key) {
    std::vector<std::string_view> names;
    if (found) {
      for (const Entry& entry : found->entries) names.push_back(entry.key);
    }
    return CopyNameList(names, buffer, size);
  }
  if (found) {
    for (const Entry& entry : found->entries) {
      // A key present with an empty value answers empty text, not the default.
      if (NamesEqual(entry.key, key)) return CopyText(Unquote(entry.value), buffer, size);
    }
  }
  return CopyText(TrimEnd(default_text ? default_text : ""), buffer, size);
}
