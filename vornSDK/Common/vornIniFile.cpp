/*
 * Loads a profile file through the Win32 profile calls into a list of sections, each with its list
 * of keys, and answers lookups from memory. Load asks for the section names, then for each
 * section's key names, then for each value. The platform returns names as one block of
 * NUL-terminated strings closed by an empty one, which SplitMultiString takes apart. Lookups
 * search front to back and do not go to the file again.
 */
#include "Common/vornIniFile.h"

#include "Common/vornPath.h"

#include <windows.h>

#include <cstring>

namespace vornSDK::Common {
namespace {

constexpr DWORD kFirstBufferSize = 512;
constexpr DWORD kLastBufferSize = 65536;

// For a section or key, the profile calls take null as a request to list the names, so an empty
// text has to become null.
const char* NullWhenEmpty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Calls a profile read with buffers of growing size until its answer no longer
// says "did not fit" (size minus `shortfall`); no buffer for an answer of 0 or
// a text that does not fit the largest buffer.
template <typename Read>
VTL::smart_ptr<char> ReadGrowing(DWORD shortfall, Read read) {
  // With a shortfall of 1, an answer of 511 from the 512-byte buffer means the text may be cut, so
  // 1024 is tried next, and so on up to 65536. A text of exactly 511 characters is read twice as
  // well, since the answer looks the same.
  for (DWORD size = kFirstBufferSize;; size *= 2) {
    VTL::smart_ptr<char> buffer;
    buffer.reset(new char[size], true, size, true);
    DWORD answer = read(buffer.get(0), size);
    if (answer == size - shortfall) {
      if (size >= kLastBufferSize) return VTL::smart_ptr<char>();
      continue;
    }
    if (answer == 0) return VTL::smart_ptr<char>();
    return buffer;
  }
}

}  // namespace

CIniFile::CIniFile(const std::string& fileName) {
  // The profile calls look for a bare file name in the Windows directory. Adding the current
  // directory prevents that and fixes the path at construction, whatever directory is current
  // later.
  if (GetDirectory(fileName, '\\').empty()) {
    fileName_ = GetCurrentDirectory('\\') + fileName;
  } else {
    fileName_ = fileName;
  }
}

VTL::smart_ptr<char> CIniFile::ReadSectionNames() const {
  const char* file = NullWhenEmpty(fileName_);
  return ReadGrowing(2, [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, file); });
}

VTL::smart_ptr<char> CIniFile::ReadString(const std::string& section, const std::string& key,
                                          const std::string& defaultText) const {
  const char* sectionName = NullWhenEmpty(section);
  const char* keyName = NullWhenEmpty(key);
  const char* file = NullWhenEmpty(fileName_);
  // An empty default would make a missing key answer 0, which ReadGrowing turns into an empty
  // pointer.
  const char* fallback = defaultText.empty() ? "failed" : defaultText.c_str();
  // Lists end in two NULs, a single value in one, so a cut answer from 512 bytes is 510 for a list
  // and 511 for a value.
  DWORD shortfall = (sectionName && keyName) ? 1 : 2;
  return ReadGrowing(shortfall, [&](char* buffer, DWORD size) {
    return GetPrivateProfileStringA(sectionName, keyName, fallback, buffer, size, file);
  });
}

bool SplitMultiString(const VTL::smart_ptr<char>& buffer, std::vector<std::string>& list) {
  const char* text = buffer.get(0);
  size_t size = buffer.size();
  // No buffer is a failure, while a buffer that starts with a NUL is a valid list without entries.
  if (!text || size == 0) return false;
  // Bounded by the buffer, though the platform always closes the list.
  size_t position = 0;
  // For "a\0bc\0\0" this takes "a" at 0 and "bc" at 2, then stops at the NUL at 5. Entries are
  // appended to what the list already holds.
  while (position < size && text[position] != '\0') {
    size_t length = strnlen(text + position, size - position);
    list.emplace_back(text + position, length);
    position += length + 1;
  }
  return true;
}

bool CIniFile::Load() {
  // Each failure below also clears, so a partly read file is not kept.
  Clear();
  std::vector<std::string> sectionNames;
  if (!SplitMultiString(ReadSectionNames(), sectionNames)) return false;
  if (sectionNames.empty()) return true;

  for (const std::string& sectionName : sectionNames) {
    // A section name that comes up twice fails the whole load, and so does a repeated key within a
    // section.
    if (!AddSection(sectionName)) {
      Clear();
      return false;
    }
    std::vector<std::string> keyNames;
    // The empty key asks for the names of the section's keys instead of a value.
    if (!SplitMultiString(ReadString(sectionName, std::string(), "failed"), keyNames)) {
      Clear();
      return false;
    }
    for (const std::string& keyName : keyNames) {
      VTL::smart_ptr<char> value = ReadString(sectionName, keyName, "failed");
      // A key with an empty value comes back as an empty pointer, so that is stored as an empty
      // text and not treated as an error.
      std::string text = value.get(0) ? std::string(value.get(0)) : std::string();
      if (!AddKey(GetSection(sectionName), keyName, text)) {
        Clear();
        return false;
      }
    }
  }
  return true;
}

CIniFile::SectionList::iterator CIniFile::FindSection(const std::string& name) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (it->name == name) return it;
  }
  return sections_.end();
}

CIniFile::SectionList::const_iterator CIniFile::FindSection(const std::string& name) const {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (it->name == name) return it;
  }
  return sections_.end();
}

CIniFile::KeyList::iterator CIniFile::FindKey(Section& section, const std::string& key) {
  for (auto it = section.keys.begin(); it != section.keys.end(); ++it) {
    if (it->key == key) return it;
  }
  return section.keys.end();
}

CIniFile::KeyList::const_iterator CIniFile::FindKey(const Section& section, const std::string& key) {
  for (auto it = section.keys.begin(); it != section.keys.end(); ++it) {
    if (it->key == key) return it;
  }
  return section.keys.end();
}

bool CIniFile::ContainsSection(const std::string& name) const { return FindSection(name) != sections_.end(); }

bool CIniFile::ContainsKey(const Section& section, const std::string& key) {
  return FindKey(section, key) != section.keys.end();
}

bool CIniFile::HasKey(const std::string& section, const std::string& key) const {
  auto found = FindSection(section);
  return found != sections_.end() && ContainsKey(*found, key);
}

bool CIniFile::GetString(const std::string& section, const std::string& key, std::string& value) const {
  if (!HasKey(section, key)) return false;
  // HasKey has just found both the section and the key, so neither iterator is the end. When it
  // finds nothing, the caller's value stays untouched.
  value = FindKey(*FindSection(section), key)->value;
  return true;
}

CIniFile::Section& CIniFile::GetSection(const std::string& name) {
  auto found = FindSection(name);
  if (found != sections_.end()) return *found;
  // Asking for an unknown name adds a section; use ContainsSection to ask without changing the
  // list.
  sections_.emplace_back(name);
  return sections_.back();
}

bool CIniFile::AddSection(const Section& section) {
  if (ContainsSection(section.name)) return false;
  sections_.push_back(section);
  return true;
}

bool CIniFile::AddKey(Section& section, const std::string& key, const std::string& value) {
  // The first value stays: an existing key is refused, not overwritten.
  if (ContainsKey(section, key)) return false;
  section.keys.push_back(KeyValue{key, value});
  return true;
}

bool IsTrueString(const char* text) {
  if (!text) return false;
  for (const char* word : {"1", "on", "yes", "true", "valid", "enable"}) {
    // Compares whole words without regard to case: "YES" counts, but "yes " with a trailing space
    // does not.
    if (_stricmp(text, word) == 0) return true;
  }
  return false;
}

bool IsTrueString(const std::string& text) {
  // A text with an embedded NUL is not one of the words.
  return text.find('\0') == std::string::npos && IsTrueString(text.c_str());
}

}  // namespace vornSDK::Common
