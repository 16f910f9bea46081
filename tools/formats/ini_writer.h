// Writes INI files the way the configuration program does: "[Section]" lines
// followed by "Key=Value" lines, CR LF line ends, code page 932 bytes as given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn_tools {

struct IniKey {
  std::string key;
  // No value writes the bare key without an equals sign.
  std::optional<std::string> value;
};

struct IniSection {
  std::string name;
  std::vector<IniKey> keys;
};

// The file's bytes. Sections and keys are written in the order given, repeats
// included, so damaged files can be made as well.
std::string WriteIni(const std::vector<IniSection>& sections);

// Writes the bytes to a native path; false when the file cannot be written.
bool WriteIniFile(const std::string& nativePath, const std::vector<IniSection>& sections);

}  // namespace vorn_tools
