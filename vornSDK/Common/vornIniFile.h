// The SDK's read-only INI document: the whole file read once through the
// platform's profile reads into ordered sections and keys, then looked up in
// memory. Names inside the document match exactly (same length, same bytes),
// although the platform finds them in the file without regard to case.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "VTL/smart_ptr.h"

namespace vornSDK::Common {

class CIniFile {
 public:
  struct KeyValue {
    std::string key;
    std::string value;  // empty when the file gives the key no value
  };
  using KeyList = std::list<KeyValue>;

  struct Section {
    Section() = default;
    explicit Section(const std::string& sectionName) : name(sectionName) {}
    std::string name;
    KeyList keys;
  };
  // A list, so that sections and keys handed out stay put while others are added.
  using SectionList = std::list<Section>;

  // A name without a drive or folder part is read from the current directory;
  // any other name reaches the platform unchanged. Nothing is read yet.
  explicit CIniFile(const std::string& fileName);

  // Replaces the document with the file's contents. Fails, leaving the
  // document empty, for a missing or unreadable file, a file without sections,
  // a section without keys, a name list beyond 65536 characters, and a section
  // or a key (within its section) listed twice.
  bool Load();

  bool HasKey(const std::string& section, const std::string& key) const;
  // Copies the key's value into `value`; false, leaving `value` as it was,
  // when the section or the key is missing.
  bool GetString(const std::string& section, const std::string& key, std::string& value) const;

  SectionList::iterator FindSection(const std::string& name);
  SectionList::const_iterator FindSection(const std::string& name) const;
  static KeyList::iterator FindKey(Section& section, const std::string& key);
  static KeyList::const_iterator FindKey(const Section& section, const std::string& key);
  bool ContainsSection(const std::string& name) const;
  static bool ContainsKey(const Section& section, const std::string& key);

  // The section of that name, appended empty when there is none.
  Section& GetSection(const std::string& name);
  // Append a copy; false, adding nothing, when the name is taken.
  bool AddSection(const Section& section);
  bool AddSection(const std::string& name) { return AddSection(Section(name)); }
  static bool AddKey(Section& section, const std::string& key, const std::string& value);
  void Clear() { sections_.clear(); }

  // Platform reads into growing buffers (512 characters doubling up to 65536);
  // an empty pointer when nothing was read or the text never fitted.
  VTL::smart_ptr<char> ReadSectionNames() const;
  // With an empty key: the key names of the section. An empty default reads
  // as "failed".
  VTL::smart_ptr<char> ReadString(const std::string& section, const std::string& key,
                                  const std::string& defaultText) const;

  const std::string& GetFileName() const { return fileName_; }
  const SectionList& GetSections() const { return sections_; }

 private:
  std::string fileName_;
  SectionList sections_;
};

// Appends the texts of a list of NUL-ended texts closed by an empty one; false
// for no buffer or a buffer of no characters. `list` is not cleared first.
bool SplitMultiString(const VTL::smart_ptr<char>& buffer, std::vector<std::string>& list);

// True for "1", "on", "yes", "true", "valid" or "enable", whole and in any
// letter case.
bool IsTrueString(const std::string& text);
bool IsTrueString(const char* text);

}  // namespace vornSDK::Common
