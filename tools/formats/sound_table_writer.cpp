/*
 * Builds a sound table of ids and file names, keeping an empty name as length 0, where Text would
 * store a lone NUL.
 */
#include "formats/sound_table_writer.h"

#include "formats/tbl_writer.h"

namespace vorn_tools {

Bytes MakeSoundTable(const std::vector<SoundTableRow>& rows, bool scrambledHeader) {
  TblWriter table({{"ID", kTblU32}, {"FileName", kTblText}}, scrambledHeader);
  for (const auto& row : rows) {
    table.U32(row.id);
    if (row.name.empty()) {
      table.ZeroLengthText();
    } else {
      table.Text(row.name);
    }
    table.EndRow();
  }
  return table.Build();
}

}  // namespace vorn_tools
