/*
 * Turns ordered sections and keys into INI text and, on request, into a file.
 */
#include "formats/ini_writer.h"

#include <fstream>

namespace vorn_tools {

std::string WriteIni(const std::vector<IniSection>& sections) {
  std::string out;
  for (const IniSection& section : sections) {
    out += "[" + section.name + "]\r\n";
    for (const IniKey& key : section.keys) {
      out += key.key;
      // Presence decides, not content: an empty string gives "Key=", no value gives "Key".
      if (key.value) out += "=" + *key.value;
      out += "\r\n";
    }
  }
  return out;
}

bool WriteIniFile(const std::string& nativePath, const std::vector<IniSection>& sections) {
  // Binary mode keeps Windows from turning CR LF into CR CR LF.
  std::ofstream file(nativePath, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  const std::string bytes = WriteIni(sections);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace vorn_tools
