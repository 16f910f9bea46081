// The table writer's bytes, pinned from the file layout by hand: the plain and
// the scrambled header, rows always scrambled, the empty text as one NUL, and
// the damage it makes on purpose.
#include "formats/tbl_writer.h"

#include <gtest/gtest.h>

#include "Common/TTableReader.h"
#include "support/memory_stream.h"
#include "table_test_records.h"

using vorn_tools::Bytes;
using vorn_tools::kTblU16;
using vorn_tools::kTblU32;
using vorn_tools::TblWriter;

namespace {

TEST(TblWriter, HeaderPlainOrScrambledRowsAlwaysScrambled) {
  TblWriter plain({{"ID", kTblU32}}, false);
  plain.U16(0x1234).EndRow();
  EXPECT_EQ(plain.Build(), (Bytes{0x00,                                // flag: plain header
                                  0x01, 0x00, 0x00, 0x00,              // one row
                                  0x01, 0x00, 0x00, 0x00,              // one column
                                  0x03, 0x00, 0x00, 0x00, 'I', 'D', 0,  // its name with the NUL
                                  0x01, 0x00, 0x00, 0x00,              // its type word
                                  0xCB, 0xDB}));                       // 0x1234, scrambled

  TblWriter scrambled({{"ID", kTblU32}});
  scrambled.U16(0x1234).EndRow();
  EXPECT_EQ(scrambled.Build(), (Bytes{0x01,                                            // flag
                                      0xFE, 0xFF, 0xFF, 0xFF,                          // 1
                                      0xFE, 0xFF, 0xFF, 0xFF,                          // 1
                                      0xFC, 0xFF, 0xFF, 0xFF, 0x6B, 0x77, 0xFF,        // 3, "ID\0"
                                      0xFE, 0xFF, 0xFF, 0xFF,                          // 1
                                      0xCB, 0xDB}));

  // The reader gives the value back.
  struct TWordRecord {
    uint16_t value = 0;
    bool ReadRow(vornSDK::Common::IByteStream& s) { return vornSDK::Common::ReadScrambledU16(s, value); }
  };
  for (const TblWriter* table : {&plain, &scrambled}) {
    TTableReader<TWordRecord> reader;
    auto stream = vorn_test::MemoryStreamOf(table->Build());
    ASSERT_TRUE(reader.Parse(stream));
    ASSERT_EQ(reader.GetRows().size(), 1u);
    EXPECT_EQ(reader.GetRows()[0].value, 0x1234);
  }
}

TEST(TblWriter, EmptyTextIsOneNulAndZeroLengthOnlyOnPurpose) {
  TblWriter table({});
  table.Text("").EndRow();
  EXPECT_EQ(table.Build(), (Bytes{0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 1 row, 0 columns
                                  0xFE, 0xFF, 0xFF, 0xFF, 0xFF}));                       // length 1, NUL
  TblWriter broken({});
  broken.ZeroLengthText().EndRow();
  EXPECT_EQ(broken.Build(), (Bytes{0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 1 row, 0 columns
                                   0xFF, 0xFF, 0xFF, 0xFF}));                            // length 0
}

TEST(TblWriter, CountsAndCutsForDamagedTables) {
  TblWriter table({{"A", kTblU16}}, false);
  table.U16(1).EndRow().U16(2).EndRow();
  table.U16(3);  // an open row is not written
  const Bytes header = table.BuildHeader();
  EXPECT_EQ(table.Build().size(), header.size() + 4);
  EXPECT_EQ(table.BuildCutInsideRow(1, 1).size(), header.size() + 3);
  EXPECT_THROW(table.BuildCutInsideRow(1, 2), std::out_of_range);
  EXPECT_THROW(table.BuildCutInsideRow(2, 0), std::out_of_range);

  table.SetStoredRowCount(0x80000000u).SetStoredColumnCount(7);
  const Bytes counted = table.BuildHeader();
  EXPECT_EQ(Bytes(counted.begin() + 1, counted.begin() + 9), (Bytes{0, 0, 0, 0x80, 7, 0, 0, 0}));
}

}  // namespace
