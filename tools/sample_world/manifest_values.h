// The values of manifest text, read and written one way by every adapter of
// the sample kit: numbers, whole numbers, colours, lists of fields, and the
// error that names the entry a value stands in.
//
//   const float height = ParseManifestFloat(entry, "doors", "2.4");       // 2.4
//   ManifestItems(" box size=1,1,1 ;; sphere ", ';')                      // {"box size=1,1,1", "sphere"}
//   ManifestNumberText(0.1f) + "," + ManifestColourText(0xA07030)         // "0.1,#a07030"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// Throws a ManifestError at the entry's line: "<entry name>: <what>".
[[noreturn]] void FailEntry(const ManifestEntry& entry, const std::string& what);

// The fields of a text between its separators, each as it stands, an empty
// one kept ("1,,2" is three fields, "" one): values of a fixed shape.
std::vector<std::string> ManifestFields(const std::string& text, char separator);

// The items of a list: its fields trimmed of spaces, empty ones left out.
std::vector<std::string> ManifestItems(const std::string& text, char separator);

// The option as a number within [minimum, maximum], the fallback when it is
// not given; anything else throws naming the entry.
double ManifestNumber(const ManifestEntry& entry, const std::string& key, double fallback, double minimum,
                      double maximum);

// `text` as a float; `what` says where it stands in the error.
float ParseManifestFloat(const ManifestEntry& entry, const std::string& what, const std::string& text);

// `count` floats separated by ',' ("x,y,z" for three).
std::vector<float> ParseManifestFloats(const ManifestEntry& entry, const std::string& what, const std::string& text,
                                       size_t count);

// A whole number from 0 to `most`, decimal or 0x hexadecimal.
uint32_t ParseManifestWhole(const ManifestEntry& entry, const std::string& what, const std::string& text,
                            uint32_t most = 0xFFFFFFFFu);

// "#rrggbb" as 0x00RRGGBB; `what` names the option in the error.
uint32_t ParseManifestColour(const ManifestEntry& entry, const std::string& what, const std::string& text);

// The float as manifest text: the fewest digits that read back as the very
// same float, "0" for either zero.
std::string ManifestNumberText(float value);

// The colour's low 24 bits as "#rrggbb".
std::string ManifestColourText(uint32_t colour);

}  // namespace vorn_tools
