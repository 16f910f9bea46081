/*
 * Builds the in-memory document for animation files: key rows, and the tables that hold them. Each
 * row function names a row, gives its column types and turns every key's value into one element
 * list per column, all through MakeRow. MakeKeyRow is the way in from text: it parses the values
 * for a named kind and hands them to the matching row function, throwing std::invalid_argument for
 * what it cannot read. MakeAniDocument then puts a list of the motions in front of one table per
 * motion.
 */
#include "formats/ani_writer.h"

#include <cstdlib>
#include <stdexcept>

namespace vorn_tools {
namespace {

// Values is called once per key and must return as many element lists as there are types, in the
// same order; nothing here checks that. Keys keep the order they are given in.
template <class Value, class Make>
MtaRow MakeRow(const std::string& name, bool arrays, std::vector<uint8_t> types,
               const std::vector<std::pair<uint16_t, Value>>& keys, Make values) {
  MtaRow row{name, arrays, std::move(types), {}};
  for (const auto& [frame, value] : keys) row.keys.push_back(MtaKey{frame, values(value)});
  return row;
}

// The whole list goes into one column: 1, 2, 3 becomes {{1, 2, 3}}, not three columns. An empty
// list still gives the one column, without elements.
std::vector<std::vector<MtaElement>> Bytes8(const std::vector<uint8_t>& list) {
  std::vector<MtaElement> elements(list.begin(), list.end());
  return {elements};
}

std::vector<std::vector<MtaElement>> One8(uint8_t value) { return {{value}}; }

// Empty parts are kept, so "1,,2" gives "1", "" and "2", and callers can count the parts or refuse
// the empty ones.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  // The test is <= so that a comma at the end yields a last empty part: for "1," the second round
  // starts at 2, the text's length. Without a further comma, at becomes length + 1 and the loop
  // ends.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    parts.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return parts;
}

double Number(const std::string& text, double lowest, double highest) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, because strtod then stops at the terminating zero just as it
  // does after a complete number. Otherwise anything left after the number, as in "12x", is
  // refused. Both limits are included in the range.
  if (text.empty() || *end != 0 || value < lowest || value > highest) {
    throw std::invalid_argument("key value \"" + text + "\" is not a number of its column");
  }
  return value;
}

// The lower limit is 0. Split gives one empty part for empty text, which Number refuses, so a list
// key needs at least one value.
template <class T>
std::vector<T> Numbers(const std::string& text, double highest) {
  std::vector<T> values;
  for (const std::string& part : Split(text)) values.push_back(static_cast<T>(Number(part, 0, highest)));
  return values;
}

}  // namespace

MtaRow MakeTranslationRow(const std::vector<std::pair<uint16_t, std::array<float, 3>>>& keys) {
  // Three columns with one float each, in contrast to the list rows, where one column holds many
  // values.
  return MakeRow("Translation", false, {MtaFloat, MtaFloat, MtaFloat}, keys, [](const std::array<float, 3>& v) {
    return std::vector<std::vector<MtaElement>>{{v[0]}, {v[1]}, {v[2]}};
  });
}

MtaRow MakeAddEffectRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys) {
  return MakeRow("AddEffect", true, {MtaByte}, keys, Bytes8);
}

MtaRow MakeAddHitRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys) {
  return MakeRow("AddHit", true, {MtaByte}, keys, Bytes8);
}

MtaRow MakePlaySeRow(const std::vector<std::pair<uint16_t, std::vector<uint32_t>>>& keys) {
  return MakeRow("PlaySe", true, {MtaInt32}, keys, [](const std::vector<uint32_t>& list) {
    std::vector<MtaElement> elements;
    // The column type is a signed 32-bit integer, so large values keep their bits and change their
    // reading: 4294967295 is stored as -1.
    for (uint32_t v : list) elements.emplace_back(static_cast<int32_t>(v));
    return std::vector<std::vector<MtaElement>>{elements};
  });
}

MtaRow MakePlayVoiceRow(const std::vector<std::pair<uint16_t, uint32_t>>& keys) {
  return MakeRow("PlayVoice", false, {MtaInt32}, keys, [](uint32_t v) {
    return std::vector<std::vector<MtaElement>>{{static_cast<int32_t>(v)}};
  });
}

MtaRow MakeShakeCameraRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys) {
  return MakeRow("ShakeCamera", false, {MtaByte}, keys, One8);
}

MtaRow MakeNoHitRow(const std::vector<std::pair<uint16_t, std::pair<uint8_t, uint32_t>>>& keys) {
  // The two columns differ in type, so the flag must stay first and the length second to match the
  // types.
  return MakeRow("NoHit", false, {MtaByte, MtaInt32}, keys, [](const std::pair<uint8_t, uint32_t>& v) {
    return std::vector<std::vector<MtaElement>>{{v.first}, {static_cast<int32_t>(v.second)}};
  });
}

MtaRow MakeShowAfterImageRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys) {
  return MakeRow("ShowAfterImage", false, {MtaByte}, keys, One8);
}

MtaRow MakeOrientationRow(const std::vector<std::pair<uint16_t, float>>& keys) {
  return MakeRow("Orientation", false, {MtaFloat}, keys,
                 [](float v) { return std::vector<std::vector<MtaElement>>{{v}}; });
}

MtaRow MakeCancelRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys) {
  return MakeRow("Cancel", false, {MtaByte}, keys, One8);
}

MtaRow MakeMagicEffectRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys) {
  return MakeRow("MagicEffect", true, {MtaByte}, keys, Bytes8);
}

MtaRow MakePutAfterImageRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys) {
  return MakeRow("PutAfterImage", false, {MtaByte}, keys, One8);
}

// The kind must match one of the names exactly, including case, and is also the name the finished
// row carries. All texts are converted before the row is built, so one bad key throws and no
// partial row comes back.
MtaRow MakeKeyRow(const std::string& kind, const std::vector<std::pair<uint16_t, std::string>>& keys) {
  auto each = [&keys](auto convert) {
    using Value = decltype(convert(std::string()));
    std::vector<std::pair<uint16_t, Value>> out;
    for (const auto& [frame, text] : keys) out.emplace_back(frame, convert(text));
    return out;
  };
  // The limit of 255 is checked before the cast to a byte, so 256 is refused instead of turning
  // into 0.
  auto bytes = [](const std::string& t) { return Numbers<uint8_t>(t, 255); };
  auto byte = [](const std::string& t) { return static_cast<uint8_t>(Number(t, 0, 255)); };
  if (kind == "Translation") {
    return MakeTranslationRow(each([](const std::string& t) {
      const std::vector<std::string> parts = Split(t);
      // Tested before the parts are indexed: "1,2" would have no parts[2].
      if (parts.size() != 3) throw std::invalid_argument("a translation is x,y,z, not " + t);
      return std::array<float, 3>{static_cast<float>(Number(parts[0], -1e9, 1e9)),
                                  static_cast<float>(Number(parts[1], -1e9, 1e9)),
                                  static_cast<float>(Number(parts[2], -1e9, 1e9))};
    }));
  }
  if (kind == "AddEffect") return MakeAddEffectRow(each(bytes));
  if (kind == "AddHit") return MakeAddHitRow(each(bytes));
  if (kind == "MagicEffect") return MakeMagicEffectRow(each(bytes));
  // 4294967295 is the largest 32-bit value, and a double holds it exactly, so the range check does
  // not round.
  if (kind == "PlaySe") return MakePlaySeRow(each([](const std::string& t) { return Numbers<uint32_t>(t, 4294967295.0); }));
  if (kind == "PlayVoice") {
    return MakePlayVoiceRow(each([](const std::string& t) { return static_cast<uint32_t>(Number(t, 0, 4294967295.0)); }));
  }
  if (kind == "ShakeCamera") return MakeShakeCameraRow(each(byte));
  if (kind == "ShowAfterImage") return MakeShowAfterImageRow(each(byte));
  if (kind == "Cancel") return MakeCancelRow(each(byte));
  if (kind == "PutAfterImage") return MakePutAfterImageRow(each(byte));
  if (kind == "Orientation") {
    return MakeOrientationRow(each([](const std::string& t) { return static_cast<float>(Number(t, -1e9, 1e9)); }));
  }
  if (kind == "NoHit") {
    return MakeNoHitRow(each([](const std::string& t) {
      const std::vector<std::string> parts = Split(t);
      if (parts.size() != 2) throw std::invalid_argument("a no-hit key is flag,length, not " + t);
      return std::pair<uint8_t, uint32_t>(static_cast<uint8_t>(Number(parts[0], 0, 255)),
                                          static_cast<uint32_t>(Number(parts[1], 0, 4294967295.0)));
    }));
  }
  throw std::invalid_argument("unknown key kind " + kind);
}

// Table 0 lists the motions' numbers and names; each motion then gets a table of its own. Without
// motions the document has just table 0.
MtaDocument MakeAniDocument(const std::vector<AniMotion>& motions) {
  MtaDocument document;
  std::vector<std::pair<uint16_t, std::string>> names;
  // The list row uses the place of the frame for the motion's number.
  for (const AniMotion& motion : motions) names.emplace_back(motion.number, motion.name);
  document.tables.push_back(MtaTable{0, "AnimationList", 0, {MakeStringRow("AnimationName", names)}});
  // Table ids count up in the order of the motions and do not follow their numbers: motions 10 and
  // 20 get tables 1 and 2.
  uint32_t id = 1;
  for (const AniMotion& motion : motions) {
    MtaTable table{id++, motion.name, 0, {MakeStringRow("AnimationKey", motion.keys)}};
    // The AnimationKey row stays first in the table, and the extra rows follow in the order given.
    table.rows.insert(table.rows.end(), motion.extraRows.begin(), motion.extraRows.end());
    document.tables.push_back(std::move(table));
  }
  return document;
}

}  // namespace vorn_tools
