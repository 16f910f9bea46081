// Reading a 10,000-row table of mixed columns (u32, u8, u16, a text, f32,
// u32) through the table reader: the scrambled file as the game reads it,
// against the same layout stored plainly and read with plain reads.
// Goal: at least 20 MB/s scrambled, and at least half the plain speed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Common/TTableReader.h"
#include "Common/vornMemoryStream.h"
#include "formats/byte_buffer.h"
#include "formats/prefixed_string.h"
#include "formats/tbl_writer.h"

using namespace vornSDK::Common;
using vorn_tools::Bytes;

namespace {

// The row count shared by both table builders and by the check in ReadTable, so the two timings
// cover the same number of records.
constexpr int kRows = 10000;

// Names differ in length and content: row 3 gives "item name 3", while row 4, not a multiple of 3,
// also gets the Japanese suffix.
std::string NameOf(int row) { return "item name " + std::to_string(row) + (row % 3 ? " 薬草" : ""); }

// The float column lands in the integer `rate` as its raw four bytes, so neither reader converts
// it.
struct TMixedFields {
  uint32_t id = 0;
  uint8_t kind = 0;
  uint16_t level = 0;
  std::string name;
  uint32_t rate = 0;
  uint32_t price = 0;
};

struct TScrambledRecord : TMixedFields {
  bool ReadRow(IByteStream& s) {
    return ReadScrambledU32(s, id) && ReadScrambledU8(s, kind) && ReadScrambledU16(s, level) &&
           ReadScrambledString(s, name) && ReadScrambledU32(s, rate) && ReadScrambledU32(s, price);
  }
};

// The same fields read plainly, with the same guards as the scrambled text.
struct TPlainRecord : TMixedFields {
  // The length is checked against what remains before the allocation, so a corrupt prefix cannot
  // ask for a huge buffer. Assigning from c_str() cuts the text at its first NUL.
  static bool Text(IByteStream& s, std::string& text) {
    uint32_t length = 0;
    if (!s.Read(&length, 4) || length == 0 || length > s.GetRemaining()) return false;
    std::string bytes(length, '\0');
    if (!s.Read(bytes.data(), length)) return false;
    text.assign(bytes.c_str());
    return true;
  }
  // The order and widths must match what PlainTable appends; the chain stops at the first read
  // that fails.
  bool ReadRow(IByteStream& s) {
    return s.Read(&id, 4) && s.Read(&kind, 1) && s.Read(&level, 2) && Text(s, name) && s.Read(&rate, 4) &&
           s.Read(&price, 4);
  }
};

Bytes ScrambledTable() {
  vorn_tools::TblWriter table({{"ID"}, {"Kind", vorn_tools::kTblU8}, {"Level", vorn_tools::kTblU16},
                               {"Name", vorn_tools::kTblText}, {"Rate", vorn_tools::kTblF32}, {"Price"}});
  for (int i = 0; i < kRows; ++i) {
    // Row 10, for example, holds 5010, 2, 10, its name, 5.0 and 100; PlainTable must store the
    // same values.
    table.U32(5000 + i).U8(i & 7).U16(i % 99).Text(NameOf(i)).F32(0.5f * i).U32(i * 10).EndRow();
  }
  return table.Build();
}

Bytes PlainTable() {
  // The rows are appended by hand after the header, so the writer cannot count them and the stored
  // count has to be set explicitly.
  Bytes out = vorn_tools::TblWriter({{"ID"}, {"Kind", vorn_tools::kTblU8}, {"Level", vorn_tools::kTblU16},
                                     {"Name", vorn_tools::kTblText}, {"Rate", vorn_tools::kTblF32}, {"Price"}})
                  .SetStoredRowCount(kRows)
                  .BuildHeader();
  for (int i = 0; i < kRows; ++i) {
    vorn_tools::PutU32(out, 5000 + i);
    vorn_tools::PutU8(out, i & 7);
    vorn_tools::PutU16(out, i % 99);
    vorn_tools::PutString32(out, NameOf(i));
    vorn_tools::PutF32(out, 0.5f * i);
    vorn_tools::PutU32(out, i * 10);
  }
  return out;
}

template <class TRecord>
void ReadTable(benchmark::State& state, const Bytes& file) {
  ByteBuffer buffer = NewByteBuffer(static_cast<uint32_t>(file.size()), static_cast<uint32_t>(file.size()));
  // Copied once outside the timed loop; each iteration then opens a fresh stream over the same
  // buffer.
  std::memcpy(buffer.get(), file.data(), file.size());
  for (auto _ : state) {
    CMemoryStream stream(buffer, GENERIC_READ, CMemoryStream::GrowFixed);
    TTableReader<TRecord> reader;
    if (!reader.Parse(stream) || reader.GetRows().size() != kRows) state.SkipWithError("the table did not read");
    benchmark::DoNotOptimize(reader.GetRows().data());
  }
  // Counts the whole file, header included, once per iteration, which gives the bytes-per-second
  // figure.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}

void BM_ScrambledTable(benchmark::State& state) {
  // Static because the library may call the function several times while it settles the iteration
  // count; the table is built only once.
  static const Bytes file = ScrambledTable();
  ReadTable<TScrambledRecord>(state, file);
}
BENCHMARK(BM_ScrambledTable)->Unit(benchmark::kMicrosecond);

void BM_PlainTable(benchmark::State& state) {
  static const Bytes file = PlainTable();
  ReadTable<TPlainRecord>(state, file);
}
BENCHMARK(BM_PlainTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
