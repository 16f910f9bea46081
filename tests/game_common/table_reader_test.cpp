// The table reader over the table writer: plain and scrambled headers, the
// signed counts, damage at every place (the earlier part kept, never an
// exception), appending parses, clearing, rows by index, files by name.
#include "Common/TTableReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "formats/scrambled_values.h"
#include "support/log_in_temp_dir.h"
#include "support/memory_stream.h"
#include "support/temp_dir.h"
#include "table_test_records.h"

using namespace game_common_test;
using vorn_test::MemoryStreamOf;
using vorn_tools::Bytes;
using vorn_tools::TblWriter;

namespace {

// Returns the writer and not its bytes, so that a test can still change a stored count or cut a
// row before building. The empty middle name checks that an empty text does not disturb the row
// after it.
vorn_tools::TblWriter ThreeRows(bool scrambledHeader) {
  TblWriter table(MixedColumns(), scrambledHeader);
  AddMixedRow(table, 5001, "薬草");
  AddMixedRow(table, 5002, "");
  AddMixedRow(table, 5003, "万能薬");
  return table;
}

// Each call reads the bytes from their start, while the reader keeps its state between calls;
// parsing twice with one reader therefore appends.
bool ParseBytes(TTableReader<TMixedRecord>& reader, const Bytes& bytes) {
  auto stream = MemoryStreamOf(bytes);
  return reader.Parse(stream);
}

TEST(TableReader, ReadsHeaderPlainOrScrambledAndRowsAlwaysScrambled) {
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled header" : "plain header");
    const Bytes file = ThreeRows(scrambled).Build();
    // The flag is the first byte and is itself stored plain, since it must be known before the
    // rest of the header can be read.
    EXPECT_EQ(file[0], scrambled ? 1 : 0);
    TTableReader<TMixedRecord> reader;
    ASSERT_TRUE(ParseBytes(reader, file));
    EXPECT_EQ(reader.GetScrambledFlag(), scrambled ? 1 : 0);
    EXPECT_EQ(reader.GetRowCount(), 3);
    EXPECT_EQ(reader.GetColumnCount(), 5);
    EXPECT_EQ(reader.GetColumnNames(), (std::vector<std::string>{"ID", "Kind", "Level", "Name", "Rate"}));
    EXPECT_EQ(reader.GetColumnTypes(), (std::vector<uint32_t>{1, 4, 2, 3, 5}));
    const auto& rows = reader.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 5001u);
    // The kind keeps only the low byte of the id: 5001 - 19 x 256 = 137. The level below is three
    // times the id, 15003.
    EXPECT_EQ(rows[0].kind, static_cast<uint8_t>(5001));
    EXPECT_EQ(rows[0].level, 15003);
    EXPECT_EQ(rows[0].name, "薬草");
    EXPECT_EQ(rows[0].rate, 0.5f);
    EXPECT_EQ(rows[1].name, "");
    EXPECT_EQ(rows[2].name, "万能薬");
  }
}

TEST(TableReader, CountsAreSigned) {
  // Zero or a top bit set reads nothing (and no count reserves anything).
  for (uint32_t count : {0u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(testing::Message() << std::hex << count);
    for (bool scrambled : {false, true}) {
      TblWriter rows = ThreeRows(scrambled);
      // Only the stored count changes; the three rows are still in the bytes. 0xFFFFFFFF is taken
      // as -1 and 0x80000000 as the lowest int32_t, so the row loop does not run and the parse
      // still succeeds.
      rows.SetStoredRowCount(count);
      TTableReader<TMixedRecord> reader;
      ASSERT_TRUE(ParseBytes(reader, rows.Build()));
      EXPECT_EQ(reader.GetRowCount(), static_cast<int32_t>(count));
      EXPECT_TRUE(reader.GetRows().empty());
      // The columns come before the rows in the file, so a row count that reads nothing leaves
      // them complete.
      EXPECT_EQ(reader.GetColumnNames().size(), 5u);

      // A column count of that kind reads no names and no types; the rows follow.
      TblWriter columns({}, scrambled);
      // The writer has no columns, so this row starts right after the header. Reading id 77 shows
      // that the odd column count consumed no bytes, and that rows are read by the record's own
      // fields, whatever the header says of the columns.
      AddMixedRow(columns, 77, "x");
      columns.SetStoredColumnCount(count);
      TTableReader<TMixedRecord> unnamed;
      ASSERT_TRUE(ParseBytes(unnamed, columns.Build()));
      EXPECT_TRUE(unnamed.GetColumnNames().empty());
      ASSERT_EQ(unnamed.GetRows().size(), 1u);
      EXPECT_EQ(unnamed.GetRows()[0].id, 77u);
    }
  }
}

TEST(TableReader, DamageEndsTheParseWithTheEarlierPartKept) {
  // A plain column name may be 255 bytes with its NUL, not 256.
  {
    // 254 letters and the NUL make 255 bytes, which fit; 255 letters make 256 and end the parse.
    // "Last" is never reached, nor are the types, which follow all the names.
    TblWriter table({{"ID"}, {std::string(254, 'n')}, {std::string(255, 'x')}, {"Last"}}, false);
    TTableReader<TMixedRecord> reader;
    EXPECT_FALSE(ParseBytes(reader, table.Build()));
    EXPECT_EQ(reader.GetColumnNames(), (std::vector<std::string>{"ID", std::string(254, 'n')}));
    EXPECT_TRUE(reader.GetColumnTypes().empty());
  }
  // The stream ends inside the third row.
  for (bool scrambled : {false, true}) {
    TblWriter table = ThreeRows(scrambled);
    TTableReader<TMixedRecord> reader;
    // Rows count from 0 here, so 2 is the third row. The half-read row is not kept: two rows
    // remain.
    EXPECT_FALSE(ParseBytes(reader, table.BuildCutInsideRow(2, 6)));
    ASSERT_EQ(reader.GetRows().size(), 2u);
    EXPECT_EQ(reader.GetRows()[1].id, 5002u);
  }
  // A count beyond the rows present ends at the end of the stream.
  {
    TblWriter table = ThreeRows(true);
    // The largest positive count. The parse fails at the missing fourth row, and the three rows
    // before it stay.
    table.SetStoredRowCount(0x7FFFFFFF);
    TTableReader<TMixedRecord> reader;
    EXPECT_FALSE(ParseBytes(reader, table.Build()));
    EXPECT_EQ(reader.GetRows().size(), 3u);
  }
  // The header itself cut short.
  {
    const Bytes header = ThreeRows(true).BuildHeader();
    // From nothing at all, through the flag byte alone, to a header that lacks just its last byte.
    for (size_t keep : {size_t{0}, size_t{1}, size_t{3}, size_t{9}, header.size() - 1}) {
      TTableReader<TMixedRecord> reader;
      EXPECT_FALSE(ParseBytes(reader, Bytes(header.begin(), header.begin() + keep))) << keep;
      EXPECT_TRUE(reader.GetRows().empty());
    }
  }
}

TEST(TableReader, TextOfLengthZeroIsABrokenRowNotAnException) {
  TblWriter table(MixedColumns());
  AddMixedRow(table, 1, "a");
  AddMixedRow(table, 2, "b");
  // The fields around the text are sound, so the zero length alone breaks this row. It differs
  // from the empty name in ThreeRows, which reads back as "". Row 4 is intact but not read, since
  // the parse ends here; the log calls this one row 2, counting from 0.
  table.U32(3).U8(3).U16(9).ZeroLengthText().F32(1.0f).EndRow();
  AddMixedRow(table, 4, "d");
  TTableReader<TMixedRecord> reader;
  // Starts as true so that the check for false cannot pass unless the parse really assigned it.
  bool result = true;
  EXPECT_NO_THROW(result = ParseBytes(reader, table.Build()));
  EXPECT_FALSE(result);
  ASSERT_EQ(reader.GetRows().size(), 2u);
  EXPECT_EQ(reader.GetRows()[1].name, "b");
  EXPECT_NE(vorn_test::ReadLog().find("length 0 in row 2"), std::string::npos);

  // The same in a column name of a scrambled header.
  Bytes header;
  vorn_tools::PutU8(header, 1);
  vorn_tools::ScrambledWriter words;
  // One row and two columns: the first name is "ID", and the 0 stands where the second name's
  // length belongs.
  words.U32(1).U32(2).String("ID").U32(0);
  vorn_tools::PutBytes(header, words.Data());
  TTableReader<TMixedRecord> named;
  EXPECT_NO_THROW(result = ParseBytes(named, header));
  EXPECT_FALSE(result);
  EXPECT_EQ(named.GetColumnNames(), (std::vector<std::string>{"ID"}));
}

TEST(TableReader, ParseAppendsAndClearStartsAfresh) {
  const Bytes file = ThreeRows(true).Build();
  TTableReader<TMixedRecord> reader;
  ASSERT_TRUE(ParseBytes(reader, file));
  ASSERT_TRUE(ParseBytes(reader, file));
  ASSERT_EQ(reader.GetRows().size(), 6u);
  EXPECT_EQ(reader.GetRows()[3].id, 5001u);
  // Names pile up like the rows, 5 + 5, whereas the row count is the one stored in the last
  // header: 3, not the 6 rows held. Loops over the rows must go by GetRows().
  EXPECT_EQ(reader.GetColumnNames().size(), 10u);
  EXPECT_EQ(reader.GetRowCount(), 3);

  reader.Clear();
  EXPECT_EQ(reader.GetRowCount(), 0);
  EXPECT_EQ(reader.GetColumnCount(), 0);
  EXPECT_TRUE(reader.GetRows().empty());
  EXPECT_TRUE(reader.GetColumnNames().empty());
  EXPECT_TRUE(reader.GetColumnTypes().empty());
  EXPECT_EQ(reader.GetScrambledFlag(), 1);  // the flag stays

  // After Clear the rows and names are those of this file alone, and its plain header replaces the
  // flag that Clear had left at 1.
  ASSERT_TRUE(ParseBytes(reader, ThreeRows(false).Build()));
  EXPECT_EQ(reader.GetRows().size(), 3u);
  EXPECT_EQ(reader.GetColumnNames().size(), 5u);
  EXPECT_EQ(reader.GetScrambledFlag(), 0);
}

TEST(TableReader, GetRowAnswersNullOutsideTheRows) {
  TTableReader<TMixedRecord> reader;
  EXPECT_EQ(reader.GetRow(0), nullptr);
  ASSERT_TRUE(ParseBytes(reader, ThreeRows(true).Build()));
  ASSERT_NE(reader.GetRow(2), nullptr);
  EXPECT_EQ(reader.GetRow(2)->id, 5003u);
  // The pointer leads to the reader's own row and not to a copy.
  EXPECT_EQ(reader.GetRow(0), &reader.GetRows()[0]);
  EXPECT_EQ(reader.GetRow(3), nullptr);
  // The highest index must not be taken as -1 and slip past the upper bound.
  EXPECT_EQ(reader.GetRow(0xFFFFFFFFu), nullptr);
  EXPECT_NE(vorn_test::ReadLog().find("row 3 asked of a table of 3 rows"), std::string::npos);
}

TEST(TableReader, PlainRecordsAreReadInlineAsU32Words) {
  TblWriter table({{"Base"}, {"Result"}, {"Price"}});
  table.U32(15050).U32(15051).U32(300).EndRow();
  table.U32(15050).U32(15052).U32(0xFFFFFFFFu).EndRow();
  // Its two words are dropped with the row, so the table keeps two rows although the parse fails.
  table.U32(7).U32(8).EndRow();  // a row one word short: the stream ends in it
  TTableReader<TPlainRecord> reader;
  auto stream = MemoryStreamOf(table.Build());
  EXPECT_FALSE(reader.Parse(stream));
  ASSERT_EQ(reader.GetRows().size(), 2u);
  EXPECT_EQ(reader.GetRows()[0].result, 15051u);
  EXPECT_EQ(reader.GetRows()[1].price, 0xFFFFFFFFu);
  // Three words of 4 bytes: the rows lie one behind the other without padding.
  EXPECT_EQ(reinterpret_cast<char*>(reader.GetRow(1)) - reinterpret_cast<char*>(reader.GetRow(0)), 12);
}

TEST(TableReader, OpenReadsAFileByNameAndRefusesAMissingOne) {
  vorn_test::TempDir dir;
  TblWriter table = ThreeRows(true);
  table.WriteFile((dir.Path() / "Item.tbl").string());
  TTableReader<TMixedRecord> reader;
  // The failed open comes first and the same reader is used again below, so a missing file must
  // leave nothing behind that spoils the next open.
  EXPECT_FALSE(reader.Open(dir.Native() + "Missing.tbl"));
  EXPECT_TRUE(reader.GetRows().empty());
  EXPECT_EQ(reader.GetColumnCount(), 0);
  EXPECT_NE(vorn_test::ReadLog().find("Missing.tbl"), std::string::npos);
  ASSERT_TRUE(reader.Open(dir.Native() + "Item.tbl"));
  EXPECT_EQ(reader.GetRows().size(), 3u);
  // Closed again: the file can be removed at once.
  EXPECT_TRUE(std::filesystem::remove(dir.Path() / "Item.tbl"));
}

}  // namespace
