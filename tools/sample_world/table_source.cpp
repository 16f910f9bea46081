/*
 * Reads tab-separated text tables with typed columns and turns them into the game's binary tables.
 * LoadTableSource takes the first line that is neither blank nor a comment as the column
 * declarations, then splits and checks every later row against them. The values stay as text in
 * the TableSource, and BuildTable parses them again when it hands them to the TblWriter. Both
 * steps use the same parsers, and a refusal is thrown as a ManifestError carrying the place it
 * came from.
 */
#include "sample_world/table_source.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "formats/tbl_writer.h"

namespace vorn_tools {

// A none= value replaces the usual rule, so 0 is then an ordinary value. The comparison is on the
// text as written: "0x0" counts as nothing, "00" does not.
bool TableColumn::NamesNothing(const std::string& value) const {
  if (none) return value == *none;
  return type == TableValueType::Text ? value.empty() : value == "0" || value == "0x0" || value == "0.0";
}

namespace {

// One row ties a type's word in a declaration to its storage in the table and to the range
// ParseInteger allows.
struct TypeInfo {
  const char* word;
  TableValueType type;
  uint32_t tblType;
  int64_t minimum;
  int64_t maximum;
};

// Signed types share the storage word of the unsigned type of the same width; only the range
// differs. The zero ranges of f32 and text are not used, since ParseInteger never sees those
// types.
const TypeInfo kTypes[] = {
    {"u8", TableValueType::U8, kTblU8, 0, 0xFF},
    {"i8", TableValueType::I8, kTblU8, -0x80, 0x7F},
    {"u16", TableValueType::U16, kTblU16, 0, 0xFFFF},
    {"i16", TableValueType::I16, kTblU16, -0x8000, 0x7FFF},
    {"u32", TableValueType::U32, kTblU32, 0, 0xFFFFFFFFll},
    {"i32", TableValueType::I32, kTblU32, -0x80000000ll, 0x7FFFFFFF},
    {"f32", TableValueType::F32, kTblF32, 0, 0},
    {"text", TableValueType::Text, kTblText, 0, 0},
};

const TypeInfo& InfoOf(TableValueType type) {
  for (const TypeInfo& info : kTypes) {
    if (info.type == type) return info;
  }
  // A type without a row in kTypes would be handled as u8, so a new type needs its row there.
  return kTypes[0];
}

// Empty cells are kept, so two tabs in a row still hold a column's place and an empty text can be
// written.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return cells;
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// Unlike the tab split, runs of spaces count as one break, so numbers may be lined up with extra
// spaces.
std::vector<std::string> SplitSpaces(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// For example "Size:f32[3]:none=0" gives the name Size, the type f32, a count of 3 and one option.
// The split on ':' comes first, so no option value can contain one.
TableColumn ParseColumn(const std::string& declaration, const ManifestPlace& place) {
  const auto parts = SplitOn(declaration, ':');
  if (parts.size() < 2 || parts[0].empty()) {
    throw ManifestError(place, "a column is declared as Name:type[:option...], not \"" + declaration + "\"");
  }
  TableColumn column;
  column.name = parts[0];
  column.place = place;
  std::string type = parts[1];
  const size_t open = type.find('[');
  if (open != std::string::npos) {
    const size_t close = type.find(']', open);
    char* end = nullptr;
    const std::string count = type.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    const unsigned long n = std::strtoul(count.c_str(), &end, 10);
    // The bracket has to be the last character, which also refuses a missing one, as npos never
    // equals the last index. A negative count wraps to a huge number and fails the upper limit.
    if (close != type.size() - 1 || count.empty() || *end != 0 || n == 0 || n > 4096) {
      throw ManifestError(place, "column " + column.name + ": a count is written type[N], N from 1 to 4096");
    }
    column.count = static_cast<uint32_t>(n);
    // Set even for a count of 1, so type[1] still gets a numbered column name in BuildTable.
    column.array = true;
    type = type.substr(0, open);
  }
  bool known = false;
  for (const TypeInfo& info : kTypes) {
    if (type == info.word) {
      column.type = info.type;
      known = true;
    }
  }
  if (!known) {
    throw ManifestError(place, "column " + column.name + ": unknown type " + type +
                                   " (known: u8 i8 u16 i16 u32 i32 f32 text)");
  }
  // Counted cells are split at spaces, while a text keeps its spaces as part of one value.
  if (column.array && column.type == TableValueType::Text) {
    throw ManifestError(place, "column " + column.name + ": texts cannot be counted; declare one column each");
  }
  for (size_t i = 2; i < parts.size(); ++i) {
    const size_t eq = parts[i].find('=');
    // Only the first '=' divides key from value, so a value may contain more of them. An option
    // given twice keeps the last value.
    const std::string key = parts[i].substr(0, eq), value = eq == std::string::npos ? "" : parts[i].substr(eq + 1);
    if (eq == std::string::npos || value.empty()) {
      throw ManifestError(place, "column " + column.name + ": an option is key=value, not \"" + parts[i] + "\"");
    }
    if (key == "key") {
      column.keySpace = value;
    } else if (key == "group") {
      column.groupSpace = value;
    } else if (key == "ref") {
      column.refSpace = value;
    } else if (key == "as") {
      // NameOfValue puts the value in place of the star and relies on finding one.
      if (value.find('*') == std::string::npos) {
        throw ManifestError(place, "column " + column.name + ": as= needs a '*' for the value");
      }
      column.pattern = value;
    } else if (key == "none") {
      column.none = value;
    } else if (key == "keypart") {
      // "area*1000" gives the space "area" and the factor 1000. The factor is stored before it is
      // checked, but a bad one throws and the column is never returned.
      const size_t star = value.find('*');
      char* end = nullptr;
      const std::string factor = star == std::string::npos ? "" : value.substr(star + 1);
      column.keyPartFactor = std::strtoull(factor.c_str(), &end, 10);
      if (star == 0 || star == std::string::npos || factor.empty() || *end != 0) {
        throw ManifestError(place, "column " + column.name + ": keypart= is <space>*<factor>, not " + value);
      }
      column.keyPartSpace = value.substr(0, star);
    } else {
      throw ManifestError(place, "column " + column.name +
                                     ": unknown option " + key + "= (known: key, group, ref, as, none, keypart)");
    }
  }
  return column;
}

// Works from left to right and uses up both characters of an escape, so a doubled backslash
// followed by n gives a backslash and an n, not a line break.
std::string Unescape(const std::string& text, const ManifestPlace& place) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) throw ManifestError(place, "a text ends with a lone backslash");
    const char c = text[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 't') {
      out += '\t';
    } else if (c == '\\') {
      out += '\\';
    } else {
      throw ManifestError(place, std::string("unknown escape \\") + c + " (known: \\n \\r \\t \\\\)");
    }
  }
  return out;
}

// The number a cell value stands for, range-checked for the column's type.
int64_t ParseInteger(const TableColumn& column, const std::string& value, const ManifestPlace& place) {
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
  // number.
  errno = 0;
  char* end = nullptr;
  // Without the 0x prefix a number is decimal even with leading zeros: "010" is 10, not octal 8.
  const bool hex = value.starts_with("0x") || value.starts_with("-0x");
  const long long n = std::strtoll(value.c_str(), &end, hex ? 16 : 10);
  const TypeInfo& info = InfoOf(column.type);
  // The range applies to the value as written, so an i8 column refuses "0xFF" (255) and wants "-1"
  // or "-0x1".
  if (value.empty() || *end != 0 || errno == ERANGE || n < info.minimum || n > info.maximum) {
    throw ManifestError(place, "column " + column.name + ": \"" + value + "\" is not a " + info.word + " (" +
                                   std::to_string(info.minimum) + " to " + std::to_string(info.maximum) + ")");
  }
  return n;
}

float ParseFloat(const TableColumn& column, const std::string& value, const ManifestPlace& place) {
  char* end = nullptr;
  const float f = std::strtof(value.c_str(), &end);
  // Overflow such as "1e39" comes back as infinity, so the finite test catches it along with a
  // written "inf" or "nan".
  if (value.empty() || *end != 0 || !std::isfinite(f)) {
    throw ManifestError(place, "column " + column.name + ": \"" + value + "\" is not a number");
  }
  return f;
}

// The results are dropped; the calls are made only for what they refuse, so that a bad cell is
// reported on loading.
void CheckValue(const TableColumn& column, const std::string& value, const ManifestPlace& place) {
  if (column.type == TableValueType::Text) {
    ToCp932(value, place);
  } else if (column.type == TableValueType::F32) {
    ParseFloat(column, value, place);
  } else {
    ParseInteger(column, value, place);
  }
}

}  // namespace

TableSource LoadTableSource(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& tableName, const ManifestPlace& from) {
  // Binary mode leaves line ends as they are in the file, so the carriage return of a Windows line
  // is taken off below.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ManifestError(from, "cannot open the table source " + file.string());
  TableSource source;
  source.tableName = tableName;
  ManifestPlace place{displayName, 0};
  std::string line;
  bool declared = false;
  std::set<std::string> names;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number in a message matches the
    // line in an editor.
    ++place.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The test looks at the raw line, so a row whose first cell starts with '#' is skipped as a
    // comment too.
    if (line.empty() || line.front() == '#') continue;
    const auto cells = SplitTabs(line);
    if (!declared) {
      declared = true;
      source.place = place;
      for (const std::string& cell : cells) {
        TableColumn column = ParseColumn(cell, place);
        if (!names.insert(column.name).second) throw ManifestError(place, "column " + column.name + " declared twice");
        source.columns.push_back(std::move(column));
      }
      continue;
    }
    if (cells.size() != source.columns.size()) {
      throw ManifestError(place, "a row of " + std::to_string(cells.size()) + " cells in a table of " +
                                     std::to_string(source.columns.size()) + " columns (cells are separated by tabs)");
    }
    TableRow row;
    row.place = place;
    for (size_t c = 0; c < cells.size(); ++c) {
      const TableColumn& column = source.columns[c];
      std::vector<std::string> values;
      if (column.type == TableValueType::Text) {
        values.push_back(Unescape(cells[c], place));
      } else {
        values = SplitSpaces(cells[c]);
        // An empty numeric cell splits into no values and is refused here; a missing number has to
        // be written as 0.
        if (values.size() != column.count) {
          throw ManifestError(place, "column " + column.name + ": " + std::to_string(column.count) +
                                         " values wanted, " + std::to_string(values.size()) + " given");
        }
      }
      for (const std::string& value : values) CheckValue(column, value, place);
      row.cells.push_back(std::move(values));
    }
    source.rows.push_back(std::move(row));
  }
  // A table with declarations but no rows is accepted; only a source without any declaration line
  // is refused.
  if (!declared) throw ManifestError(ManifestPlace{displayName, place.line}, "no column declarations");
  return source;
}

// The index also serves for a row's cells, since the loader keeps one cell per column in the same
// order.
std::optional<size_t> FindColumn(const TableSource& source, const std::string& name) {
  for (size_t c = 0; c < source.columns.size(); ++c) {
    if (source.columns[c].name == name) return c;
  }
  return std::nullopt;
}

std::string NameOfValue(const TableColumn& column, const std::string& value) {
  std::string name = value;
  if (column.type != TableValueType::Text && column.type != TableValueType::F32) {
    // Integers are rewritten in plain decimal, so "0x0A" and "10" give the same name: with the
    // pattern "item_*" both become "item_10".
    name = std::to_string(ParseInteger(column, value, column.place));
  }
  std::string out = column.pattern;
  // A pattern that only adds an ending leaves a value that has it already,
  // as the game's readers do with file names ("se09.wav" for "*.wav").
  const std::string ending = out.substr(out.find('*') + 1);
  if (out.front() == '*' && !ending.empty() && name.size() >= ending.size() &&
      name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
    return name;
  }
  // Only the first star is replaced; later ones stay in the name.
  return out.replace(out.find('*'), 1, name);
}

Bytes BuildTable(const TableSource& source, bool scrambledHeader) {
  std::vector<TblColumn> columns;
  for (const TableColumn& column : source.columns) {
    const uint32_t word = InfoOf(column.type).tblType;
    if (!column.array) {
      columns.push_back({column.name, word});
      continue;
    }
    // A counted column becomes one table column per value: Size with a count of 3 gives Size0,
    // Size1 and Size2. The loader has checked that each cell holds that many, so the writes below
    // stay in step with these columns.
    for (uint32_t i = 0; i < column.count; ++i) columns.push_back({column.name + std::to_string(i), word});
  }
  TblWriter table(std::move(columns), scrambledHeader);
  for (const TableRow& row : source.rows) {
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const TableColumn& column = source.columns[c];
      for (const std::string& value : row.cells[c]) {
        switch (column.type) {
          case TableValueType::U8:
          case TableValueType::I8:
            // The cast keeps the two's complement bits of a negative number: -1 in an i8 column is
            // stored as 0xFF, and -2 in an i16 column as 0xFFFE.
            table.U8(static_cast<uint8_t>(ParseInteger(column, value, row.place)));
            break;
          case TableValueType::U16:
          case TableValueType::I16:
            table.U16(static_cast<uint16_t>(ParseInteger(column, value, row.place)));
            break;
          case TableValueType::U32:
          case TableValueType::I32:
            table.U32(static_cast<uint32_t>(ParseInteger(column, value, row.place)));
            break;
          case TableValueType::F32:
            table.F32(ParseFloat(column, value, row.place));
            break;
          case TableValueType::Text:
            table.Text(ToCp932(value, row.place));
            break;
        }
      }
    }
    table.EndRow();
  }
  return table.Build();
}

}  // namespace vorn_tools
