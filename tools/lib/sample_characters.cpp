/*
 * Generates sample models, motion lists, cloth and effect definitions from manifest entries. The
 * helpers at the top parse the options, and both CheckCharacterOptions and the Make functions use
 * them, so an entry is checked by the same parsing that later builds it. Defaults and ranges given
 * inline, such as 8 nodes or 30 frames, appear in both places and must stay equal.
 */
#include "lib/sample_characters.h"

#include <cstdlib>

#include "lib/character_model_files.h"
#include "lib/sample_content.h"

namespace vorn_tools {
namespace {

uint32_t Poses(const ManifestEntry& entry, double fallback) {
  return static_cast<uint32_t>(ManifestNumber(entry, "poses", fallback, 1, 16));
}

// Expands the frames list to one count per motion, repeating it when count is larger: frames=10,20
// with count=5 gives 10, 20, 10, 20, 10. A smaller count uses only the start of the list.
std::vector<uint16_t> FrameCounts(const ManifestEntry& entry) {
  const std::string text = entry.Required("frames");
  std::vector<uint16_t> counts;
  size_t at = 0;
  // The comparison includes the end of the text, so an empty list or a trailing comma yields an
  // empty part, which is rejected below.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    char* end = nullptr;
    const unsigned long count = std::strtoul(part.c_str(), &end, 10);
    // The upper limit also keeps the value within uint16_t for the cast that follows.
    if (part.empty() || *end != 0 || count == 0 || count > 1000) {
      throw ManifestError(entry.place, entry.name + ": frames=" + text + " is not a list of frame counts (1 to 1000)");
    }
    counts.push_back(static_cast<uint16_t>(count));
    at = comma + 1;
  }
  const auto motions = static_cast<size_t>(ManifestNumber(entry, "count", static_cast<double>(counts.size()), 1, 1000));
  std::vector<uint16_t> all;
  for (size_t n = 0; n < motions; ++n) all.push_back(counts[n % counts.size()]);
  return all;
}

// Takes the number after the first slash: "fire.mta/12" gives 12.
uint32_t EffectId(const ManifestEntry& entry) {
  const size_t slash = entry.name.find('/');
  const std::string id = slash == std::string::npos ? "" : entry.name.substr(slash + 1);
  char* end = nullptr;
  const unsigned long value = std::strtoul(id.c_str(), &end, 10);
  // A name without a slash leaves id empty and is refused before the substr; *end catches anything
  // after the digits, such as "12a".
  if (slash == 0 || id.empty() || *end != 0 || !entry.name.substr(0, slash).ends_with(".mta")) {
    throw ManifestError(entry.place, "an effect is named <file>.mta/<id>, not " + entry.name);
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

// The parsed values are discarded; the calls are made for the errors they throw. Kinds other than
// these four pass through without a check.
void CheckCharacterOptions(const ManifestEntry& entry) {
  if (entry.kind == "model") {
    entry.AllowOnly({"poses", "texture"});
    Poses(entry, 2);
  } else if (entry.kind == "motions") {
    entry.AllowOnly({"frames", "count", "poses"});
    FrameCounts(entry);
    Poses(entry, 2);
  } else if (entry.kind == "cloth") {
    entry.AllowOnly({"nodes", "poses"});
    ManifestNumber(entry, "nodes", 8, 1, 64);
    Poses(entry, 2);
  } else if (entry.kind == "effect") {
    entry.AllowOnly({"name", "frames"});
    EffectId(entry);
    ManifestNumber(entry, "frames", 30, 1, 65535);
  }
}

Bytes MakeModelEntry(const ManifestEntry& entry) {
  // Drops the extension from the last dot on; a name without a dot is kept whole.
  const std::string stem = entry.name.substr(0, entry.name.rfind('.'));
  return WriteMsh(MakePartMesh(stem, entry.Option("texture", ""), Poses(entry, 2)));
}

Bytes MakeMotionsEntry(const ManifestEntry& entry) { return WriteAni(MakeMotionList(FrameCounts(entry), Poses(entry, 2))); }

Bytes MakeClothEntry(const ManifestEntry& entry) {
  return WriteExm(MakeClothFile(static_cast<uint32_t>(ManifestNumber(entry, "nodes", 8, 1, 64)), Poses(entry, 2)));
}

EffectTable MakeEffectDefinition(const ManifestEntry& entry) {
  EffectTable table;
  table.id = EffectId(entry);
  // Without a name option, id 12 is called "effect12".
  table.name = entry.Option("name", "effect" + std::to_string(table.id));
  table.frameCount = static_cast<uint16_t>(ManifestNumber(entry, "frames", 30, 1, 65535));
  table.rows.push_back(MakeObjectNameRow({{0, "null"}}));
  return table;
}

}  // namespace vorn_tools
