/*
 * Turns the model, motions, cloth and effect entries of a manifest into file bytes or, for an
 * effect, into one definition table. Small parsers break an entry's option strings into counts,
 * styles, key rows and figures, and the makers at the end pass the results to the format writers.
 * CheckCharacterOptions runs the same parsers and drops what they return, so a bad option shows up
 * before any bytes are made. Nothing is kept between calls: each function reads the entry anew, so
 * defaults and ranges that appear in both the check and a maker must agree.
 */
#include "sample_world/sample_characters.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <sstream>
#include <string>

#include "formats/ani_writer.h"
#include "formats/effect_key_rows_scene.h"
#include "sample_world/character_model_files.h"
#include "sample_world/figure_kit.h"
#include "sample_world/manifest_values.h"
#include "sample_world/sample_content.h"

namespace vorn_tools {
namespace {

uint32_t Poses(const ManifestEntry& entry, double fallback) {
  return static_cast<uint32_t>(ManifestNumber(entry, "poses", fallback, 1, 16));
}

// A key's frame, or a range first-last that puts the same key on every frame
// of it (a walk's step on each frame of its motion).
bool ParseFrames(const std::string& text, unsigned long* first, unsigned long* last) {
  const size_t dash = text.find('-');
  const std::string from = text.substr(0, dash);
  const std::string to = dash == std::string::npos ? from : text.substr(dash + 1);
  char* fromEnd = nullptr;
  char* toEnd = nullptr;
  *first = std::strtoul(from.c_str(), &fromEnd, 10);
  *last = std::strtoul(to.c_str(), &toEnd, 10);
  // strtoul would also take leading blanks or a sign, or read no digits as 0, so both parts must
  // start with a digit. "-5" fails because the text before its dash is empty.
  const auto digit = [](const std::string& part) {
    return !part.empty() && std::isdigit(static_cast<unsigned char>(part[0])) != 0;
  };
  // Testing last against 65535 covers first too, which is not above it, so callers may cast both
  // to uint16_t. A number too large for strtoul comes back as ULONG_MAX and fails the same test.
  return digit(from) && digit(to) && *fromEnd == 0 && *toEnd == 0 && *first <= *last && *last <= 65535;
}

// The items of a per-motion option ("0:stand;3-4:walk"): each motion or
// first-last range with its value, which `valid` accepts and which stays
// within the motions; `form` says what an item must be when it is refused.
void ForEachMotionItem(const ManifestEntry& entry, const std::string& option, size_t motionCount,
                       const std::string& form, const std::function<bool(const std::string&)>& valid,
                       const std::function<void(unsigned long, unsigned long, const std::string&)>& each) {
  std::istringstream in(entry.Option(option, ""));
  std::string item;
  while (std::getline(in, item, ';')) {
    if (item.empty()) continue;
    const size_t colon = item.find(':');
    unsigned long first = 0, last = 0;
    const std::string value = colon == std::string::npos ? "" : item.substr(colon + 1);
    // The value is tested before the motion bound and before each is called. FrameCounts depends
    // on this order: its test stores the parsed number that its each then writes.
    if (colon == std::string::npos || !ParseFrames(item.substr(0, colon), &first, &last) || !valid(value)) {
      throw ManifestError(entry.place, entry.name + ": " + option + "= item \"" + item + "\" is not " + form);
    }
    if (last >= motionCount) {
      throw ManifestError(entry.place, entry.name + ": " + option + "= names motion " + std::to_string(last) +
                                           " past the " + std::to_string(motionCount) + " motions");
    }
    each(first, last, value);
  }
}

// A frame count of 1 to 1000.
bool IsFrameCount(const std::string& text, unsigned long* count) {
  // count is written even when the text is refused, so a caller may use it only after a true
  // result.
  char* end = nullptr;
  *count = std::strtoul(text.c_str(), &end, 10);
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) != 0 && *end == 0 && *count != 0 &&
         *count <= 1000;
}

// One frame count per motion: the frames= list is repeated until count= motions are filled, then
// lengths= replaces single ones. frames=30,20 with count=5 gives 30,20,30,20,30, and
// lengths="1-2:16" turns that into 30,16,16,20,30.
std::vector<uint16_t> FrameCounts(const ManifestEntry& entry) {
  const std::string text = entry.Required("frames");
  std::vector<uint16_t> counts;
  for (const std::string& part : ManifestFields(text, ',')) {
    unsigned long count = 0;
    if (!IsFrameCount(part, &count)) FailEntry(entry, "frames=" + text + " is not a list of frame counts (1 to 1000)");
    counts.push_back(static_cast<uint16_t>(count));
  }
  const auto motions = static_cast<size_t>(ManifestNumber(entry, "count", static_cast<double>(counts.size()), 1, 1000));
  std::vector<uint16_t> all;
  for (size_t n = 0; n < motions; ++n) all.push_back(counts[n % counts.size()]);
  // lengths="25:16;126-132:16": the motions named take that count instead.
  unsigned long length = 0;
  // The two lambdas share length: the first sets it while testing an item, the second copies it to
  // the motions of that item. Items apply in the order given, so the later one wins where ranges
  // overlap.
  ForEachMotionItem(
      entry, "lengths", all.size(), "motion:frames or first-last:frames (1 to 1000 frames)",
      [&length](const std::string& value) { return IsFrameCount(value, &length); },
      [&](unsigned long first, unsigned long last, const std::string&) {
        for (unsigned long n = first; n <= last; ++n) all[n] = static_cast<uint16_t>(length);
      });
  return all;
}

uint32_t EffectId(const ManifestEntry& entry) {
  const size_t slash = entry.name.find('/');
  const std::string id = slash == std::string::npos ? "" : entry.name.substr(slash + 1);
  char* end = nullptr;
  const unsigned long value = std::strtoul(id.c_str(), &end, 10);
  // An empty id needs its own test, as strtoul reads nothing from it and leaves *end at the
  // terminator, just like a full parse. A name without a slash also has an empty id, so the substr
  // up to slash is not reached with npos.
  if (slash == 0 || id.empty() || *end != 0 || !entry.name.substr(0, slash).ends_with(".mta")) {
    throw ManifestError(entry.place, "an effect is named <file>.mta/<id>, not " + entry.name);
  }
  return static_cast<uint32_t>(value);
}

// styles="0:stand;1:runstart;2:run;101-108:walk": the style of each motion
// (first-last for a range); motions not named stand.
std::vector<std::string> MotionStyles(const ManifestEntry& entry, size_t motionCount) {
  std::vector<std::string> styles(motionCount, "stand");
  entry.Required("styles");
  ForEachMotionItem(entry, "styles", motionCount, "motion:style or first-last:style with a known style", IsMotionStyle,
                    [&styles](unsigned long first, unsigned long last, const std::string& style) {
                      for (unsigned long n = first; n <= last; ++n) styles[n] = style;
                    });
  return styles;
}

std::vector<AniMotion> MotionsOf(const ManifestEntry& entry) {
  const std::vector<uint16_t> counts = FrameCounts(entry);
  std::vector<AniMotion> motions = entry.Has("styles") ? MakeStyledMotions(counts, MotionStyles(entry, counts.size()))
                                                       : MakeMotionList(counts, Poses(entry, 2));
  // Rows per motion and kind, in the order the kinds first appear.
  std::map<uint16_t, std::vector<std::pair<std::string, std::vector<std::pair<uint16_t, std::string>>>>> rows;
  // MotionKeys has already spread the frame ranges, so each spec is one key on one frame.
  // "2:AddHit:5:1;2:Translation:0:0,0,0;2:AddHit:9:2" gives motion 2 two rows: AddHit with frames
  // 5 and 9, then Translation with frame 0.
  for (const MotionKey& spec : MotionKeys(entry)) {
    if (spec.motion >= motions.size()) {
      throw ManifestError(entry.place, entry.name + ": key of motion " + std::to_string(spec.motion) +
                                           " past the " + std::to_string(motions.size()) + " motions");
    }
    auto& kinds = rows[spec.motion];
    // The kinds are searched in a vector because a map would sort them by name and lose the order
    // in which they first appear.
    auto kind = kinds.begin();
    while (kind != kinds.end() && kind->first != spec.kind) ++kind;
    if (kind == kinds.end()) kind = kinds.insert(kinds.end(), {spec.kind, {}});
    kind->second.emplace_back(spec.frame, spec.value);
  }
  for (const auto& [motion, kinds] : rows) {
    for (const auto& [kind, keys] : kinds) {
      try {
        // MakeKeyRow is given only the kind and its keys, so the entry's place and name are added
        // to its error here.
        motions[motion].extraRows.push_back(MakeKeyRow(kind, keys));
      } catch (const std::invalid_argument& e) {
        throw ManifestError(entry.place, entry.name + ": " + e.what());
      }
    }
  }
  return motions;
}

unsigned long KeyNumber(const ManifestEntry& entry, const std::string& text, unsigned long most) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value > most) {
    throw ManifestError(entry.place, entry.name + ": keys= needs a number up to " + std::to_string(most) + ", not \"" +
                                         text + "\"");
  }
  return value;
}

// keys="Name:frame=v,v;..." (Move without frame or values): the game's own key
// rows, one row per name in the order the names first appear.
std::vector<MtaRow> GameKeyRows(const ManifestEntry& entry) {
  struct Record {
    uint16_t frame;
    std::vector<unsigned long> values;
  };
  // The map alone would return the names sorted, so order remembers when each first appeared.
  // "SetLoopTime:0=5;Move;SetLoopTime:9=2" makes one SetLoopTime row with two records, then a Move
  // row.
  std::vector<std::string> order;
  std::map<std::string, std::vector<Record>> records;
  for (const std::string& item : ManifestItems(entry.Option("keys", ""), ';')) {
    const size_t colon = item.find(':');
    const std::string name = item.substr(0, colon);
    if (!records.count(name)) order.push_back(name);
    // This lookup creates the list even for a name without a colon, so a bare "Move" is known to
    // the map with an empty list and is not added to order twice.
    std::vector<Record>& list = records[name];
    if (colon == std::string::npos) continue;
    const std::string rest = item.substr(colon + 1);
    const size_t equals = rest.find('=');
    // Without an equals sign substr takes the whole rest as the frame, so "AddHit:12" becomes a
    // record at frame 12 with no values.
    Record record{static_cast<uint16_t>(KeyNumber(entry, rest.substr(0, equals), 65535)), {}};
    if (equals != std::string::npos) {
      for (const std::string& v : ManifestItems(rest.substr(equals + 1), ',')) record.values.push_back(KeyNumber(entry, v, 0xFFFFFFFFul));
    }
    list.push_back(record);
  }
  std::vector<MtaRow> rows;
  for (const std::string& name : order) {
    const std::vector<Record>& list = records[name];
    // The values were read with the 32-bit limit shared by all names. This fetches one by index,
    // throws if the record is too short, and sends it through KeyNumber again as text to apply the
    // name's own limit. The narrowing casts below rely on that.
    auto value = [&](const Record& r, size_t i, unsigned long most) {
      if (i >= r.values.size()) throw ManifestError(entry.place, entry.name + ": keys= " + name + " needs a value");
      return KeyNumber(entry, std::to_string(r.values[i]), most);
    };
    if (name == "Move") {
      rows.push_back(MakeMoveRow());
    } else if (name == "AddHit") {
      std::vector<uint16_t> frames;
      for (const Record& r : list) frames.push_back(r.frame);
      rows.push_back(MakeAddHitRow(frames));
    } else if (name == "AddSceneEffect") {
      std::vector<std::pair<uint16_t, std::vector<uint32_t>>> spawns;
      for (const Record& r : list) spawns.push_back({r.frame, {r.values.begin(), r.values.end()}});
      rows.push_back(MakeSpawnRow("AddSceneEffect", spawns));
    } else if (name == "SetLoopTime") {
      std::vector<LoopTimeRecord> loops;
      for (const Record& r : list) {
        const auto lower = static_cast<uint16_t>(value(r, 0, 65535));
        // A single value serves as both bounds: "SetLoopTime:0=5" gives 5 and 5, while
        // "SetLoopTime:0=3,8" gives 3 and 8.
        const auto upper = r.values.size() > 1 ? static_cast<uint16_t>(value(r, 1, 65535)) : lower;
        loops.push_back({r.frame, lower, upper});
      }
      rows.push_back(MakeSetLoopTimeRow(loops));
    } else if (name == "Se") {
      std::vector<std::pair<uint16_t, uint8_t>> sounds;
      for (const Record& r : list) sounds.push_back({r.frame, static_cast<uint8_t>(value(r, 0, 255))});
      rows.push_back(MakeSeRow(sounds));
    } else if (name == "SetAnimationNo") {
      std::vector<std::pair<uint16_t, uint32_t>> motions;
      for (const Record& r : list) motions.push_back({r.frame, static_cast<uint32_t>(value(r, 0, 0xFFFFFFFFul))});
      rows.push_back(MakeSetAnimationNoRow(motions));
    } else {
      throw ManifestError(entry.place, entry.name + ": keys= knows AddHit, Move, AddSceneEffect, SetLoopTime, Se and "
                                                    "SetAnimationNo, not \"" + name + "\"");
    }
  }
  return rows;
}

// A palette figure is built from the figure name alone; the other kind also takes a part and the
// entry's colours. Errors from the builders are rethrown with the entry's place and name, which
// the builders are not given.
Figure FigureOf(const ManifestEntry& entry) {
  try {
    if (DrawsFromPalette(entry)) return MakePaletteFigure(entry.Required("figure"));
    return MakeFigure(entry.Required("figure"), entry.Option("part", "whole"), FigureColoursOf(entry));
  } catch (const std::invalid_argument& e) {
    throw ManifestError(entry.place, entry.name + ": " + e.what());
  }
}

ExmFile ClothOf(const ManifestEntry& entry) {
  try {
    return MakeFigureCloth(entry.Required("figure"));
  } catch (const std::invalid_argument& e) {
    throw ManifestError(entry.place, entry.name + ": " + e.what());
  }
}

// looks="Scale:0=0.3,0.3,0.3;Scale:10=1,1,1;Emissive:0=1,1,1,1;Emissive:19=1,1,1,0":
// how the effect's model grows and fades, each name's keys interpolated
// between their frames.
std::vector<MtaRow> LookRows(const ManifestEntry& entry) {
  FloatRecords<3> scales;
  FloatRecords<4> colours;
  const auto frames = static_cast<unsigned long>(ManifestNumber(entry, "frames", 30, 1, 65535));
  for (const std::string& item : ManifestItems(entry.Option("looks", ""), ';')) {
    const size_t colon = item.find(':'), equals = item.find('=');
    const std::string name = item.substr(0, colon);
    std::vector<float> values;
    if (colon != std::string::npos && equals != std::string::npos) {
      for (const std::string& v : ManifestItems(item.substr(equals + 1), ',')) {
        char* end = nullptr;
        values.push_back(std::strtof(v.c_str(), &end));
        if (*end != 0) values.clear();
      }
    }
    // An item without a colon gets frame = frames, which the test below refuses, so KeyNumber is
    // not run on a frame that was never written. In "Scale:10=1,1,1" the substr picks out the
    // "10".
    const unsigned long frame =
        colon == std::string::npos ? frames : KeyNumber(entry, item.substr(colon + 1, equals - colon - 1), 65535);
    // wanted is the number of floats a name takes, or 0 for an unknown name, so one condition
    // covers the name, the number of values and the frame. With frames=30 the last frame allowed
    // is 29.
    const size_t wanted = name == "Scale" ? 3 : name == "Emissive" ? 4 : 0;
    if (wanted == 0 || values.size() != wanted || frame >= frames) {
      throw ManifestError(entry.place, entry.name + ": looks= item \"" + item +
                                           "\" is not Scale:frame=x,y,z or Emissive:frame=r,g,b,a within the frames");
    }
    if (name == "Scale") {
      scales.push_back({static_cast<uint16_t>(frame), {values[0], values[1], values[2]}});
    } else {
      colours.push_back({static_cast<uint16_t>(frame), {values[0], values[1], values[2], values[3]}});
    }
  }
  std::vector<MtaRow> rows;
  // A row is made only for a name that has keys, and Scale comes before Emissive whatever the
  // order of the items.
  if (!scales.empty()) rows.push_back(MakeVectorRow("Scale", scales));
  if (!colours.empty()) rows.push_back(MakeVector4Row("Emissive", colours));
  return rows;
}

}  // namespace

// Splits each item at its first three colons and then spreads its frame range: "3:AddHit:5-7:1"
// becomes three keys of motion 3, at frames 5, 6 and 7, each with the value "1".
std::vector<MotionKey> MotionKeys(const ManifestEntry& entry) {
  std::vector<MotionKey> keys;
  for (const std::string& item : ManifestItems(entry.Option("keys", ""), ';')) {
    // The value may hold colons of its own: only the first three part the fields.
    std::vector<std::string> parts;
    size_t from = 0;
    for (int k = 0; k < 3; ++k) {
      const size_t colon = item.find(':', from);
      if (colon == std::string::npos) break;
      parts.push_back(item.substr(from, colon - from));
      from = colon + 1;
    }
    parts.push_back(item.substr(from));
    char* motionEnd = nullptr;
    unsigned long first = 0;
    unsigned long last = 0;
    // motionEnd stays null unless there are four parts. The condition below tests the size first,
    // so the pointer is not read in that case.
    const unsigned long motion = parts.size() == 4 ? std::strtoul(parts[0].c_str(), &motionEnd, 10) : 0;
    if (parts.size() != 4 || parts[0].empty() || *motionEnd != 0 || motion > 65535 ||
        !ParseFrames(parts[2], &first, &last)) {
      FailEntry(entry, "key \"" + item + "\" is not motion:Kind:frame:value (frame or first-last)");
    }
    // The counter must be wider than uint16_t: with a 16-bit one, a range ending at 65535 would
    // never finish.
    for (unsigned long frame = first; frame <= last; ++frame) {
      keys.push_back({static_cast<uint16_t>(motion), parts[1], static_cast<uint16_t>(frame), parts[3]});
    }
  }
  return keys;
}

bool DrawsFromPalette(const ManifestEntry& entry) {
  const std::string palette = entry.Option("palette", "no");
  if (palette != "yes" && palette != "no") throw ManifestError(entry.place, entry.name + ": palette= is yes or no");
  return palette == "yes";
}

// Takes the comma-separated numbers of each AddHit key and computes the row keys they name. Keys
// of other kinds are skipped, and a key spread over a range of frames adds its rows once per
// frame, so the result may hold duplicates.
std::vector<uint32_t> MotionHitKeys(const ManifestEntry& entry, HitKeyOwner owner, uint32_t monster) {
  constexpr uint32_t FirstRingHit = 128;
  constexpr uint32_t Elements = 6;
  std::vector<uint32_t> keys;
  for (const MotionKey& spec : MotionKeys(entry)) {
    if (spec.kind != "AddHit") continue;
    size_t at = 0;
    while (at <= spec.value.size()) {
      // min turns a missing comma into the end of the value, so the last number is read too; at
      // then becomes size + 1, which ends the loop.
      const size_t comma = std::min(spec.value.find(',', at), spec.value.size());
      const auto number = static_cast<uint32_t>(std::strtoul(spec.value.substr(at, comma - at).c_str(), nullptr, 10));
      at = comma + 1;
      if (owner == HitKeyOwner::Monster) {
        // Monster 2, motion 300 and hit 1 give 2 x 65536 + 44 x 256 + 1 = 142337. The mask keeps a
        // motion above 255 from spilling into the monster number.
        keys.push_back(monster * 65536u + (spec.motion & 0xFFu) * 256u + number);
        continue;
      }
      const uint32_t key = spec.motion * 256u + number;
      if (number < FirstRingHit) {
        keys.push_back(key);
      } else {
        // For the hero's motion 3, number 5 names the single row 773. Number 128 has the base key
        // 896 and names the six rows 897 to 902, but not 896 itself.
        for (uint32_t element = 1; element <= Elements; ++element) keys.push_back(key + element);
      }
    }
  }
  return keys;
}

// Reads the same keys= text as GameKeyRows but throws nothing of its own over an item's form:
// items of other names or without values are passed over. Refusing malformed numbers is left to
// GameKeyRows, which the option check runs.
std::vector<uint32_t> EffectKeySpawns(const ManifestEntry& entry) {
  std::vector<uint32_t> ids;
  for (const std::string& item : ManifestItems(entry.Option("keys", ""), ';')) {
    if (item.rfind("AddSceneEffect:", 0) != 0) continue;
    const size_t equals = item.find('=');
    if (equals == std::string::npos) continue;
    for (const std::string& v : ManifestItems(item.substr(equals + 1), ',')) ids.push_back(static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10)));
  }
  return ids;
}

// Each branch first limits the option names, then calls the parsers the maker of that kind will
// use and ignores their results, since only their exceptions matter here. An entry of a kind not
// listed passes without a test.
void CheckCharacterOptions(const ManifestEntry& entry) {
  if (entry.kind == "model" && entry.Has("figure")) {
    if (DrawsFromPalette(entry)) {
      entry.AllowOnly({"figure", "texture", "palette"});
    } else {
      entry.AllowOnly({"figure", "part", "texture", "colour", "trim", "skin", "hair", "eyes", "palette"});
    }
    FigureOf(entry);
  } else if (entry.kind == "model") {
    entry.AllowOnly({"poses", "texture"});
    Poses(entry, 2);
  } else if (entry.kind == "motions") {
    // MotionsOf does not read hits=, but it is a proper option of a motions entry and has to be
    // let through here.
    entry.AllowOnly({"frames", "count", "lengths", "poses", "keys", "hits", "styles"});
    MotionsOf(entry);
  } else if (entry.kind == "cloth" && entry.Has("figure")) {
    entry.AllowOnly({"figure"});
    ClothOf(entry);
  } else if (entry.kind == "cloth") {
    entry.AllowOnly({"nodes", "poses"});
    ManifestNumber(entry, "nodes", 8, 1, 64);
    Poses(entry, 2);
  } else if (entry.kind == "effect") {
    entry.AllowOnly({"name", "frames", "keys", "model", "texture", "scale", "looks"});
    EffectId(entry);
    ManifestNumber(entry, "frames", 30, 1, 65535);
    ManifestNumber(entry, "scale", 1, 0.001, 1000);
    if (entry.Has("texture") && !entry.Has("model")) {
      throw ManifestError(entry.place, entry.name + ": texture= needs model=");
    }
    GameKeyRows(entry);
    LookRows(entry);
  }
}

Bytes MakeModelEntry(const ManifestEntry& entry) {
  const std::string stem = entry.name.substr(0, entry.name.rfind('.'));
  if (entry.Has("figure")) return WriteMsh(MakeFigureMsh(stem, entry.Option("texture", ""), FigureOf(entry)));
  return WriteMsh(MakePartMesh(stem, entry.Option("texture", ""), Poses(entry, 2)));
}

Bytes MakeMotionsEntry(const ManifestEntry& entry) { return WriteAni(MotionsOf(entry)); }

Bytes MakeClothEntry(const ManifestEntry& entry) {
  if (entry.Has("figure")) return WriteExm(ClothOf(entry));
  return WriteExm(MakeClothFile(static_cast<uint32_t>(ManifestNumber(entry, "nodes", 8, 1, 64)), Poses(entry, 2)));
}

EffectTable MakeEffectDefinition(const ManifestEntry& entry) {
  EffectTable table;
  table.id = EffectId(entry);
  table.name = entry.Option("name", "effect" + std::to_string(table.id));
  table.frameCount = static_cast<uint16_t>(ManifestNumber(entry, "frames", 30, 1, 65535));
  if (entry.Has("model")) {
    std::vector<std::pair<uint16_t, std::string>> object = {{0, "msh"}, {1, entry.Required("model")}};
    if (entry.Has("texture")) object.push_back({2, entry.Required("texture")});
    // The scale goes into the row as the text written in the manifest. Its range of 0.001 to 1000
    // is tested in CheckCharacterOptions, not here.
    object.push_back({3, entry.Option("scale", "1.0")});
    table.rows.push_back(MakeObjectNameRow(object));
  } else {
    table.rows.push_back(MakeObjectNameRow({{0, "null"}}));
  }
  // The rows go in a set order: the object first, then the looks, then the game's own keys. Both
  // lists are fresh temporaries that live until their loop ends, so their rows can be moved out.
  for (MtaRow& row : LookRows(entry)) table.rows.push_back(std::move(row));
  for (MtaRow& row : GameKeyRows(entry)) table.rows.push_back(std::move(row));
  return table;
}

}  // namespace vorn_tools
