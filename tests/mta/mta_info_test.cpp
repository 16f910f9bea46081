/*
 * Writes small table documents with the writer, reads them through MtaInfo and checks the
 * directory, the row contents and the failures. The constructor reads just the directory of tables
 * and rows, and GetRow later decodes one row from the same stream, so a document can be valid
 * while a row in it is damaged. The writer reports the offsets it used, which serve both as
 * expected values and as places to damage the bytes. The last test turns to the writer itself and
 * the values it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/vornException.h"
#include "Utility/vornMtaInfo.h"
#include "formats/mta_writer.h"
#include "log_in_temp_dir.h"

using namespace vorn_tools;
using vornSDK::Common::CNullPointerException;
using vornSDK::Utility::MtaInfo;
using vornSDK::Utility::MtaStringRow;

namespace mta_test {
namespace {

// The 0 is the table's word, which SampleDocument overwrites for Walk.
MtaTable StringTable(uint32_t id, const std::string& name, std::vector<MtaRow> rows) {
  return MtaTable{id, name, 0, std::move(rows)};
}

// Tables 7 "Walk" (two rows), 2 "Idle" and 9 "Jump", in that file order.
MtaDocument SampleDocument() {
  MtaDocument doc;
  doc.headerWord = 0x1234;
  doc.tables.push_back(StringTable(7, "Walk", {MakeStringRow("AnimationKey", {{0, "p0"}, {4, "p1"}}),
                                              MakeStringRow("Sound", {{2, "step"}})}));
  doc.tables.back().word = 40;
  doc.tables.push_back(StringTable(2, "Idle", {MakeStringRow("AnimationKey", {{0, "p2"}})}));
  doc.tables.push_back(StringTable(9, "Jump", {MakeStringRow("AnimationKey", {{1, "p3"}})}));
  return doc;
}

TEST(MtaInfo, DirectoryByIdNameAndPosition) {
  const MtaImage image = WriteMta(SampleDocument());
  auto stream = ReadStream(image.bytes);
  MtaInfo info(stream);
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(stream.Tell(), 0u);
  EXPECT_EQ(info.GetHeaderWord(), 0x1234);
  ASSERT_EQ(info.GetTableCount(), 3u);

  // Positions follow ascending ids, not the order in the file, and the first position past the end
  // gives null. The image's offsets follow file order, so Walk is at position 1 here but is entry
  // 0 there.
  const uint32_t idOrder[] = {2, 7, 9};
  for (uint32_t i = 0; i < 3; ++i) ASSERT_EQ(info.GetTableByIndex(i)->GetId(), idOrder[i]);
  EXPECT_EQ(info.GetTableByIndex(3), nullptr);

  const auto* walk = info.GetTable("Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk, info.GetTable(7u));
  EXPECT_EQ(walk->GetWord(), 40);
  EXPECT_EQ(walk->GetRowCount(), 2);
  EXPECT_EQ(walk->GetOffset(), image.tableOffsets[0]);
  // A number asks for a row by position and a string asks by name. Both give -1 when there is no
  // such row, and names are case-sensitive, as they are for tables.
  EXPECT_EQ(walk->GetRowOffset(uint16_t{1}), static_cast<int32_t>(image.rowOffsets[0][1]));
  EXPECT_EQ(walk->GetRowOffset("Sound"), static_cast<int32_t>(image.rowOffsets[0][1]));
  EXPECT_EQ(walk->GetRowOffset(uint16_t{2}), -1);
  EXPECT_EQ(walk->GetRowOffset("sound"), -1);
  EXPECT_EQ(info.GetTable("walk"), nullptr);
  EXPECT_EQ(info.GetTable(3u), nullptr);
}

TEST(MtaInfo, LaterTablesAndRowsWin) {
  MtaDocument doc;
  doc.tables.push_back(StringTable(1, "First", {MakeStringRow("R", {{0, "old"}})}));
  doc.tables.push_back(StringTable(1, "Second", {MakeStringRow("R", {{0, "new"}})}));
  doc.tables.push_back(StringTable(3, "Twin", {MakeStringRow("R", {{0, "three"}})}));
  doc.tables.push_back(StringTable(4, "Twin", {MakeStringRow("R", {{0, "a"}}), MakeStringRow("R", {{0, "b"}})}));
  const MtaImage image = WriteMta(doc);
  auto stream = ReadStream(image.bytes);
  MtaInfo info(stream);
  ASSERT_TRUE(info.IsValid());
  // Four tables but three ids, since the second table with id 1 replaces the first. The name First
  // stays tied to id 1 and so leads to the replacement, whose value is "new".
  EXPECT_EQ(info.GetTableCount(), 3u);
  EXPECT_EQ(info.GetTable("First"), info.GetTable(1u));
  EXPECT_EQ(info.GetTable("Second"), info.GetTable(1u));
  EXPECT_EQ(info.GetRow(stream, "First", "R")->GetKeys().at(0).value, "new");
  // A shared name leads to the later table, id 4; the one with id 3 can still be reached by id or
  // position.
  EXPECT_EQ(info.GetTable("Twin")->GetId(), 4u);
  EXPECT_EQ(info.GetTableByIndex(1)->GetId(), 3u);
  const auto* twin = info.GetTable(4u);
  // Rows behave alike: by name the last R is found, by position the earlier one is still there.
  EXPECT_EQ(twin->GetRowOffset("R"), static_cast<int32_t>(image.rowOffsets[3][1]));
  EXPECT_EQ(twin->GetRowOffset(uint16_t{0}), static_cast<int32_t>(image.rowOffsets[3][0]));
  EXPECT_EQ(info.GetRow(stream, "Twin", "R")->GetKeys().at(0).value, "b");
}

// Writes the low byte first, so 0x00FFFFFF becomes FF FF FF 00. The caller has to make sure that
// four bytes exist at that place.
void PutU32At(Bytes& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(MtaInfo, DamagedDirectoriesGiveAnInvalidDocument) {
  const Bytes good = WriteMta(SampleDocument()).bytes;
  // Made from the same document as the bytes above, so its offsets apply to them.
  const MtaImage image = WriteMta(SampleDocument());
  // The header is 10 bytes long, with the table count at byte 6, and the first table's offset
  // follows at byte 10. Within the table at tableOffsets[0], the name length is at 4, "Walk" with
  // its NUL at 6 to 10, and the first row offset at 4 + 2 + 5 + 4 = 15. Cutting at 6 removes the
  // whole name, and cutting at 14 ends one byte before that row offset.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 9)},
      {"capital magic", [&] { Bytes b = good; b[0] = 'M'; b[1] = 'T'; b[2] = 'A'; return b; }()},
      {"no tables", [&] { Bytes b = good; PutU32At(b, 6, 0); return b; }()},
      {"negative count", [&] { Bytes b = good; PutU32At(b, 6, 0xFFFFFFF0u); return b; }()},
      {"count past the stream", [&] { Bytes b = good; PutU32At(b, 6, 0x10000000u); return b; }()},
      {"table offset past the end", [&] { Bytes b = good; PutU32At(b, 10, 0x7FFFFFF0u); return b; }()},
      {"ends in a table name", Bytes(good.begin(), good.begin() + image.tableOffsets[0] + 6)},
      {"ends in a row directory", Bytes(good.begin(), good.begin() + image.tableOffsets[0] + 14)},
      {"row offset past the end",
       [&] { Bytes b = good; PutU32At(b, image.tableOffsets[0] + 4 + 2 + 5 + 4, 0x00FFFFFFu); return b; }()},
  };
  for (const auto& c : cases) {
    auto stream = ReadStream(c.bytes);
    MtaInfo info(stream);
    // A damaged directory raises nothing: the document is invalid and empty, lookups give null and
    // the stream is back at its start.
    EXPECT_FALSE(info.IsValid()) << c.what;
    EXPECT_EQ(info.GetTableCount(), 0u) << c.what;
    EXPECT_EQ(info.GetTable("Walk"), nullptr) << c.what;
    EXPECT_EQ(stream.Tell(), 0u) << c.what;
  }
}

// These two faults do raise an exception, unlike the damage above, so a caller cannot rely on
// IsValid alone.
TEST(MtaInfo, EmptyNamesAndRowlessTablesThrowFromTheConstructor) {
  MtaDocument rowless = SampleDocument();
  rowless.tables[1].rows.clear();
  MtaImage unnamed = WriteMta(SampleDocument());
  unnamed.bytes[unnamed.tableOffsets[0] + 4] = 0;  // table name length 0
  unnamed.bytes[unnamed.tableOffsets[0] + 5] = 0;
  for (const Bytes& bytes : {WriteMta(rowless).bytes, unnamed.bytes}) {
    auto stream = ReadStream(bytes);
    EXPECT_THROW(MtaInfo info(stream), CNullPointerException);
  }
}

TEST(MtaInfo, StringRows) {
  MtaDocument doc;
  doc.tables.push_back(StringTable(0, "T", {MakeStringRow("Repeat", {{3, "first"}, {1, "one"}, {3, "later"}}),
                                            MakeStringRow("None", {}),
                                            MakeStringRow("名前", {{0, "歩き"}})}));
  auto stream = ReadStream(WriteMta(doc).bytes);
  MtaInfo info(stream);
  const auto repeat = info.GetRow(stream, "T", "Repeat");
  ASSERT_TRUE(repeat);
  EXPECT_EQ(repeat->GetName(), "Repeat");
  // Keys are held by frame number. Frame 3 is written twice and keeps the later value, so three
  // written keys leave two.
  ASSERT_EQ(repeat->GetKeys().size(), 2u);
  EXPECT_EQ(repeat->GetKeys().at(1).value, "one");
  EXPECT_EQ(repeat->GetKeys().at(3).value, "later");
  const auto none = info.GetRow(stream, "T", "None");
  // A row without keys is still a row and differs from the null result of a row that is missing or
  // fails to load.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->GetKeys().empty());
  EXPECT_EQ(info.GetRow(stream, "T", "名前")->GetKeys().at(0).value, "歩き");
}

// The last table of the document holds one row, "R", whose last bytes are
// its last key's value.
struct RowCase {
  const char* what;
  MtaRow row;
  int cut = 0;            // bytes cut from the end of the file
  bool zeroLast = false;  // the last value's length set to 0
  std::vector<std::string> logged;
};

TEST(MtaInfo, RowFailuresAreLoggedAndGiveNoRow) {
  const MtaKey floatKey{0, {{MtaElement(1.5f)}}};
  // The cuts follow from how a key ends the file: frame number, two bytes of length, then the text
  // with its NUL. For "abc" the text takes 4 bytes, so a cut of 1 damages the value and a cut of 7
  // (4 + 2 + 1) reaches into the frame number. A row without keys ends with its key number, so
  // there a cut of 1 damages that.
  const RowCase cases[] = {
      {"arrays", MtaRow{"R", true, {MtaString}, {MtaKey{0, {{MtaElement(std::string("a"))}}}}}, 0, false,
       {"R Invalid Format", "Table:T Row:R LoadFailed Row"}},
      {"two columns", MtaRow{"R", false, {MtaString, MtaString}, {}}, 0, false,
       {"R Invalid Format", "Table:T Row:R LoadFailed Row"}},
      {"float column", MtaRow{"R", false, {MtaFloat}, {floatKey}}, 0, false,
       {"R Invalid Format", "Table:T Row:R LoadFailed Row"}},
      {"empty value", MakeStringRow("R", {{0, "a"}, {1, "b"}}), 0, true,
       {"exception CatchHandler", "null", "Table:T Row:R LoadFailed Row"}},
      {"value cut short", MakeStringRow("R", {{0, "abc"}}), 1, false,
       {"R Read Value", "Table:T Row:R LoadFailed Row"}},
      {"key number cut short", MakeStringRow("R", {}), 1, false, {"R Read KeyNum", "Table:T Row:R LoadFailed Row"}},
      {"frame cut short", MakeStringRow("R", {{0, "abc"}}), 7, false,
       {"R Read FrameNo", "Table:T Row:R LoadFailed Row"}},
  };
  for (const RowCase& c : cases) {
    MtaDocument doc;
    doc.tables.push_back(StringTable(0, "T", {c.row}));
    Bytes bytes = WriteMta(doc).bytes;
    if (c.zeroLast) {
      // The last four bytes are the length, 2, and the text, so the length starts at size - 4.
      const size_t lengthAt = bytes.size() - 2 - 2;  // "b" and its NUL
      bytes[lengthAt] = 0;
      bytes[lengthAt + 1] = 0;
    }
    bytes.resize(bytes.size() - c.cut);
    auto stream = ReadStream(bytes);
    MtaInfo info(stream);
    // The directory is intact in each case, so the failure belongs to GetRow. The log is watched
    // from here on to leave out what the constructor may write.
    ASSERT_TRUE(info.IsValid()) << c.what;
    LogWatch log;
    EXPECT_FALSE(info.GetRow(stream, "T", "R")) << c.what;
    const std::string added = log.Added();
    size_t at = 0;
    for (const std::string& line : c.logged) {
      // Each search starts where the previous line was found, which checks the order too: the
      // row's own complaint comes before the table's LoadFailed line. After a miss, at is npos and
      // later searches would fail as well, hence the break.
      at = added.find(line, at);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << line << " in\n" << added;
      if (at == std::string::npos) break;
    }
  }
}

TEST(MtaInfo, UnknownTablesAndRows) {
  auto stream = ReadStream(WriteMta(SampleDocument()).bytes);
  MtaInfo info(stream);
  {
    LogWatch log;
    EXPECT_FALSE(info.GetRow(stream, "Run", "AnimationKey"));
    const std::string added = log.Added();
    const size_t notFound = added.find("Table:Run Row:AnimationKey NotFound Table");
    EXPECT_NE(notFound, std::string::npos) << added;
    // If the first line is missing, npos + 1 wraps to 0 and this check searches the whole text, so
    // it still tells something of its own.
    EXPECT_NE(added.find("Table:Run Row:AnimationKey LoadFailed", notFound + 1), std::string::npos) << added;
    EXPECT_NE(added.find("vornMtaInfo.cpp("), std::string::npos) << added;
  }
  LogWatch log;
  EXPECT_FALSE(info.GetRow(stream, "Walk", "Missing"));
  // A missing row in a known table is a quiet null, while a missing table is logged.
  EXPECT_EQ(log.Added(), "");
}

TEST(MtaWriter, RefusesMismatchedValues) {
  // In turn: a float in an integer column, a column type the writer does not know, two columns
  // with one value, and one column with none.
  const MtaRow bad[] = {
      MtaRow{"R", false, {MtaInt32}, {MtaKey{0, {{MtaElement(1.0f)}}}}},
      MtaRow{"R", false, {9}, {MtaKey{0, {{MtaElement(uint8_t{1})}}}}},
      MtaRow{"R", false, {MtaByte, MtaByte}, {MtaKey{0, {{MtaElement(uint8_t{1})}}}}},
      MtaRow{"R", false, {MtaByte}, {MtaKey{0, {{}}}}},
  };
  for (const MtaRow& row : bad) {
    MtaDocument doc;
    doc.tables.push_back(StringTable(0, "T", {row}));
    EXPECT_THROW(WriteMta(doc), std::invalid_argument);
  }
  MtaDocument longName;
  // The name takes 256 bytes with its NUL. It is refused as a length_error, apart from the
  // invalid_argument of mismatched values.
  longName.tables.push_back(StringTable(0, std::string(255, 'x'), {MakeStringRow("R", {})}));
  EXPECT_THROW(WriteMta(longName), std::length_error);
}

}  // namespace
}  // namespace mta_test
