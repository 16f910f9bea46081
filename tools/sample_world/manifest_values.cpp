/*
 * Reads manifest values from text and writes floats and colours back. The number and colour
 * readers let the C library parse and accept the result only when parsing stopped at the text's
 * closing null, so "2.4m" fails. Their errors go through FailEntry, which always throws, so code
 * after a failed check is not reached. Lists are cut by ManifestFields, on which the item and
 * float list readers build.
 */
#include "sample_world/manifest_values.h"

#include <cstdio>
#include <cstdlib>

namespace vorn_tools {

void FailEntry(const ManifestEntry& entry, const std::string& what) {
  throw ManifestError(entry.place, entry.name + ": " + what);
}

std::vector<std::string> ManifestFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    // The last field runs to the end of the text, so a closing separator leaves one more, empty
    // field.
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

std::vector<std::string> ManifestItems(const std::string& text, char separator) {
  std::vector<std::string> items;
  for (const std::string& field : ManifestFields(text, separator)) {
    const size_t first = field.find_first_not_of(' '), last = field.find_last_not_of(' ');
    // A field of spaces alone has no first character to keep and is dropped; otherwise both ends
    // were found.
    if (first != std::string::npos) items.push_back(field.substr(first, last - first + 1));
  }
  return items;
}

double ManifestNumber(const ManifestEntry& entry, const std::string& key, double fallback, double minimum,
                      double maximum) {
  if (!entry.Has(key)) return fallback;
  const std::string text = entry.Option(key, "");
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The range is tested as "not inside" because strtod also reads "nan", which fails every
  // comparison and would slip through a test for being outside.
  if (text.empty() || *end != 0 || !(value >= minimum && value <= maximum)) {
    FailEntry(entry, key + "=" + text + " is not a number from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum));
  }
  return value;
}

float ParseManifestFloat(const ManifestEntry& entry, const std::string& what, const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != 0) FailEntry(entry, what + ": \"" + text + "\" is not a number");
  return value;
}

std::vector<float> ParseManifestFloats(const ManifestEntry& entry, const std::string& what, const std::string& text,
                                       size_t count) {
  const std::vector<std::string> fields = ManifestFields(text, ',');
  if (fields.size() != count) {
    FailEntry(entry, what + ": \"" + text + "\" is not " +
                         (count == 3 ? std::string("x,y,z") : std::to_string(count) + " numbers separated by ','"));
  }
  std::vector<float> values;
  for (const std::string& field : fields) values.push_back(ParseManifestFloat(entry, what, field));
  return values;
}

uint32_t ParseManifestWhole(const ManifestEntry& entry, const std::string& what, const std::string& text,
                            uint32_t most) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  // The signs are refused by hand because strtoull accepts them and would wrap "-1" to a huge
  // value. A number too long for it comes back as its largest value, which is above any `most`.
  if (text.empty() || text[0] == '-' || text[0] == '+' || *end != 0 || value > most) {
    FailEntry(entry, what + ": \"" + text + "\" is not a whole number" +
                         (most < 0xFFFFFFFFu ? " from 0 to " + std::to_string(most) : std::string()));
  }
  return static_cast<uint32_t>(value);
}

uint32_t ParseManifestColour(const ManifestEntry& entry, const std::string& what, const std::string& text) {
  char* end = nullptr;
  const unsigned long value = text.size() == 7 && text[0] == '#' ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
  // `end` is set only when the length and '#' are right, so those tests must stay ahead of the
  // read through it.
  if (text.size() != 7 || text[0] != '#' || *end != 0 || text[1] == '-' || text[1] == '+') {
    FailEntry(entry, what + "=" + text + " is not a colour #rrggbb");
  }
  return static_cast<uint32_t>(value);
}

std::string ManifestNumberText(float value) {
  // Catches minus zero too, which would otherwise be written "-0".
  if (value == 0) return "0";
  char text[32];
  // 0.25 becomes "0.2" with one digit, which reads back as another float, then "0.25" with two,
  // which matches.
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtof(text, nullptr) == value) return text;
  }
  // Nine significant digits tell any two finite floats apart, so this last form needs no reading
  // back.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string ManifestColourText(uint32_t colour) {
  // Room for '#', six digits and the closing null; the mask below keeps the number to six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

}  // namespace vorn_tools
