// The human-editable source of one data table: tab-separated UTF-8 text.
// Lines starting with '#' are comments, blank lines are skipped. The first
// other line declares the columns, one a tab-separated cell, in the order
// the table's record reads its fields:
//
//   ID:u32:key=item	Name:text	Icon:text:ref=texture	Params:i16[18]	Model:text:ref=file:as=*.msh
//
// Each declaration is Name:type[:option]... with the types u8 i8 u16 i16 u32
// i32 f32 text; a numeric type with [N] is N values in one cell separated by
// spaces (they become the columns Name0 ... Name<N-1>). Options:
//   key=<space>    the column's values are the ids of a name space (unique)
//   group=<space>  the column's values are members of a name space; many rows
//                  may name one (rows that together make up one member)
//   ref=<space>    each value must be an id of that name space
//   as=<pattern>   the value put in for the '*' before it is looked up; a
//                  pattern "*<ending>" leaves a value that already ends so
//   none=<value>   a value that names nothing (default: 0, or the empty text)
//   keypart=<space>*<factor>
//                  the value times the factor is one part of the row's id in
//                  that space; the parts of a row add up to one id (unique),
//                  for tables whose rows are keyed by several columns
// Every further line is one row, a cell a column. Numbers are decimal or 0x
// hexadecimal, range-checked for their type; texts are converted to Shift_JIS
// and may hold \n, \t and \\. An empty text cell is an empty text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

enum class TableValueType { U8, I8, U16, I16, U32, I32, F32, Text };

struct TableColumn {
  std::string name;
  TableValueType type = TableValueType::U32;
  uint32_t count = 1;  // values in one cell
  bool array = false;  // declared with [N]
  std::string keySpace;
  std::string groupSpace;
  std::string refSpace;
  std::string pattern = "*";
  std::optional<std::string> none;
  std::string keyPartSpace;
  uint64_t keyPartFactor = 0;
  ManifestPlace place;

  // Whether a value (as written) names nothing.
  bool NamesNothing(const std::string& value) const;
};

struct TableRow {
  // Per column, its values as written (UTF-8, escapes resolved), count of them.
  std::vector<std::vector<std::string>> cells;
  ManifestPlace place;
};

struct TableSource {
  std::string tableName;  // "Demo.tbl"
  std::vector<TableColumn> columns;
  std::vector<TableRow> rows;
  ManifestPlace place;  // the header line
};

// Reads and checks a table source (types, ranges, counts, text forms).
// `from` is where the manifest names it, for a file that cannot be opened.
TableSource LoadTableSource(const std::filesystem::path& file, const std::string& displayName,
                            const std::string& tableName, const ManifestPlace& from);

// The index of the column of that name; none when the source has none.
std::optional<size_t> FindColumn(const TableSource& source, const std::string& name);

// The name a value stands for in name spaces: numbers in decimal, put into
// the column's pattern.
std::string NameOfValue(const TableColumn& column, const std::string& value);

// The .tbl file of the source, with a scrambled or a plain header.
Bytes BuildTable(const TableSource& source, bool scrambledHeader);

}  // namespace vorn_tools
