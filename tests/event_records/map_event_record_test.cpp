// A map's event entry and the ".pev" record it names, read from files written
// by the event record writer into a mounted archive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Common/vornException.h"
#include "Map/TMapEventRecord.h"
#include "formats/bmap_writer.h"
#include "formats/pev_writer.h"
#include "formats/prefixed_string.h"
#include "formats/scrambled_values.h"
#include "support/memory_stream.h"
#include "support/exception_text.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using ::testing::HasSubstr;
using vorn_tools::Bytes;
using vorn_tools::PevEntry;
using vorn_tools::PevFile;
using vorn_tools::PevRecord;

// The map stream's bytes of one entry.
Bytes Entry(uint32_t number, const std::string& pev, uint32_t recordId) {
  // The order of these writes is the entry's layout in the map stream, so it must match the order
  // in which the record's constructor reads.
  Bytes out;
  vorn_tools::PutU32(out, number);
  vorn_tools::PutString32(out, pev);
  vorn_tools::PutU32(out, recordId);
  // Nine floats make three vectors: position (1, 2, 3), direction (0, 0, -1) and scale (1, 1.5,
  // 2).
  for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.5f, 2.0f}) vorn_tools::PutF32(out, f);
  return out;
}

// The file names all differ, so two string fields read in the wrong order show up as a mismatch. A
// new field needs a value here and a matching check in ReadsTheEntryAndEveryRecordField.
PevRecord FullRecord() {
  PevRecord r;
  r.leadingWord = 0xDEADBEEF;
  r.name = "door01";
  r.meshName = "door.msh";
  r.textureName = "door.ptx/wood";
  r.animationName = "door.ani";
  r.collisionOff = 1;
  r.bodyCollisionMesh = "door_b.msh";
  r.cameraCollisionMesh = "door_c.msh";
  r.hitCollisionMesh = "door_h.msh";
  r.bodyRadius = 0.75f;
  r.spareByte1 = 0x5A;
  r.spareByte2 = 0xA5;
  r.renderKind = 7;
  r.subsetTagFlag = 1;
  r.subsetTag = 0x1234;
  r.drawPassSelector = 0x30002;
  r.fadeKind = 3;
  r.modelScale = 1.25f;
  // Bytes that differ under every rotation, so a field restarted at the wrong
  // index reads other values.
  r.shadowSize = {1.5f, -2.2f, 3.0e-3f};
  r.shadowTextureName = "shadow.ptx/round";
  r.characterFlag = 1;
  r.spareGroupBytes = {1, 2, 3, 4};
  r.spareGroupWords = {0x01020304, 0x05060708, 0x090A0B0C};
  r.triggerKind = 5;
  r.triggerRadius = 2.5f;
  r.boxSize = {1.5f, -2.2f, 3.0e-3f};
  r.facing = {0.0f, 0.0f, -1.0f};
  r.spareWords = {11, 22};
  r.settingsText = "TRIGGER:1";
  r.eventText = "MapChange dun01_01_00.bmap:0";
  return r;
}

class MapEventRecordTest : public ::testing::Test {
 protected:
  // The record of `id` through a map entry naming "test.pev".
  TMapEventRecord Read(const PevFile& pev, uint32_t id) {
    // Each call writes and mounts a new archive in place of the previous one, so a test may call
    // Read repeatedly with different contents.
    fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"test.pev", vorn_tools::WritePev(pev)}});
    // The pointer is dereferenced below. Inside FailureText this exception's text is what comes
    // back, and it matches none of the expected messages, so a failed mount can't pass for the
    // expected damage.
    if (!fileSystems) throw std::runtime_error("archive did not open");
    auto stream = vorn_test::MemoryStreamOf(Entry(9, "test.pev", id));
    return TMapEventRecord(stream, *fileSystems, "town.bmap");
  }
  std::string FailureText(const PevFile& pev, uint32_t id) {
    return vorn_test::ExceptionText([&] { Read(pev, id); });
  }

  // What reading an entry of the map stream from the mounted files raises.
  std::string ReadEntry(Common::IByteStream& mapStream) {
    // The test must have mounted fileSystems before this call, since it is dereferenced here; Read
    // does its own mounting.
    return vorn_test::ExceptionText([&] { TMapEventRecord(mapStream, *fileSystems, "town.bmap"); });
  }

  // Declared before fileSystems so that it is destroyed after it: the mounted archive is released
  // while its folder still exists.
  vorn_test::TempDir dir;
  VTL::smart_ptr<Utility::CFileSystemManager> fileSystems;
};

TEST_F(MapEventRecordTest, ReadsTheEntryAndEveryRecordField) {
  PevFile pev;
  // The wanted record stands second, behind a default one, so it is found only by looking its id
  // up in the index and not by taking the first record.
  pev.entries = {{3, PevRecord{}, {}}, {42, FullRecord(), {}}};
  const TMapEventRecord r = Read(pev, 42);
  EXPECT_EQ(r.number, 9u);
  EXPECT_EQ(r.recordId, 42u);
  EXPECT_EQ(r.fileName, "test.pev");
  EXPECT_EQ(r.position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(r.direction, D3DXVECTOR3(0, 0, -1));
  EXPECT_EQ(r.scale, D3DXVECTOR3(1, 1.5f, 2));
  EXPECT_EQ(r.name, "door01");
  EXPECT_EQ(r.meshName, "door.msh");
  EXPECT_EQ(r.textureName, "door.ptx/wood");
  EXPECT_EQ(r.animationName, "door.ani");
  EXPECT_EQ(r.collisionOff, 1);
  EXPECT_EQ(r.bodyCollisionMesh, "door_b.msh");
  EXPECT_EQ(r.cameraCollisionMesh, "door_c.msh");
  EXPECT_EQ(r.hitCollisionMesh, "door_h.msh");
  EXPECT_EQ(r.bodyRadius, 0.75f);
  EXPECT_EQ(r.spareByte1, 0x5A);
  EXPECT_EQ(r.spareByte2, 0xA5);
  EXPECT_EQ(r.renderKind, 7u);
  EXPECT_EQ(r.subsetTagFlag, 1);
  EXPECT_EQ(r.subsetTag, 0x1234);
  EXPECT_EQ(r.drawPassSelector, 0x30002u);
  EXPECT_EQ(r.fadeKind, 3u);
  EXPECT_EQ(r.modelScale, 1.25f);
  // The shadow is one 12-byte field (byte 4 turned by (s + 4) mod 8); each
  // float of the box and the facing starts again at s.
  EXPECT_EQ(r.shadowSize, D3DXVECTOR3(1.5f, -2.2f, 3.0e-3f));
  EXPECT_EQ(r.boxSize, D3DXVECTOR3(1.5f, -2.2f, 3.0e-3f));
  EXPECT_EQ(r.facing, D3DXVECTOR3(0, 0, -1));
  EXPECT_EQ(r.shadowTextureName, "shadow.ptx/round");
  EXPECT_EQ(r.characterFlag, 1u);
  EXPECT_EQ(r.spareGroupBytes[3], 4);
  // Checking the last element of each spare array shows that the whole array was read and that
  // what follows it starts at the right place.
  EXPECT_EQ(r.spareGroupWords[2], 0x090A0B0Cu);
  EXPECT_EQ(r.triggerKind, 5u);
  EXPECT_EQ(r.triggerRadius, 2.5f);
  EXPECT_EQ(r.spareWords[1], 22u);
  EXPECT_EQ(r.settingsText, "TRIGGER:1");
  EXPECT_EQ(r.eventText, "MapChange dun01_01_00.bmap:0");
}

TEST(PevWriter, ShadowFieldRunsItsRotationOverTwelveBytes) {
  // The record's bytes hold the shadow as one field: byte i turned by i mod 8
  // over all twelve bytes (byte 4, the second float's first, by 4, not 0).
  const PevRecord record = FullRecord();
  const Bytes bytes = vorn_tools::WritePevRecord(record);
  Bytes plain;
  for (float f : record.shadowSize) vorn_tools::PutF32(plain, f);
  Bytes field;
  vorn_tools::PutScrambledBytes(field, plain.data(), plain.size(), 0);
  // The expected bytes are searched for anywhere in the record, so the test doesn't depend on the
  // lengths of the strings stored around them.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), field.begin(), field.end()), bytes.end());
  EXPECT_EQ(field[4], vorn_tools::ScrambleByte(plain[4], 4));
  // Guards the sample value itself: -2.2f is 0xC00CCCCD, so its first stored byte is 0xCD, which a
  // turn by 4 changes to 0xDC. A byte that looked the same under both turns could not show where
  // the rotation restarts.
  EXPECT_NE(field[4], vorn_tools::ScrambleByte(plain[4], 0));
}

TEST_F(MapEventRecordTest, MeshNamesAndTexts) {
  // Only the exact name "triangle.msh" reads as no mesh; a capital letter or a trailing space
  // makes it an ordinary name. The strings with a NUL inside are built with an explicit length,
  // because a plain literal would end at the NUL before it was ever stored.
  struct Case {
    std::string stored;
    std::string meshName;
  } cases[] = {
      {"triangle.msh", ""},
      {"Triangle.msh", "Triangle.msh"},
      {"triangle.msh ", "triangle.msh "},
      {std::string("tri\0angle.msh", 13), "tri"},
  };
  for (const Case& c : cases) {
    PevRecord r;
    r.meshName = c.stored;
    r.eventText = std::string("before\0after", 12);
    PevFile pev;
    pev.entries = {{1, r, {}}};
    const TMapEventRecord read = Read(pev, 1);
    EXPECT_EQ(read.meshName, c.meshName) << c.stored;
    EXPECT_EQ(read.eventText, "before");
  }
}

TEST(MapEventRecordString, ReadsTheTextBeforeTheNulAndRefusesBadLengths) {
  // Takes the length apart from the bytes so that a case can promise more than it holds. The bytes
  // are scrambled from index 4 because the length word in front of them has used indexes 0 to 3.
  auto stored = [](uint32_t length, const std::string& bytes) {
    Bytes out;
    vorn_tools::PutScrambledU32(out, length);
    vorn_tools::PutScrambledBytes(out, bytes.data(), bytes.size(), 4);
    return out;
  };
  // Three bytes are too few for the length word, and a length of 8 with three bytes behind it runs
  // out in the text. Both return false and leave the caller's string as it was, which the preset
  // "kept" makes visible.
  struct Case {
    const char* what;
    Bytes bytes;
    bool read;
    std::string text;
  } cases[] = {
      {"whole", stored(4, std::string("abc\0", 4)), true, "abc"},
      {"no NUL", stored(3, "abc"), true, "abc"},
      {"length cut", Bytes(3, 0), false, "kept"},
      {"bytes cut", stored(8, "abc"), false, "kept"},
  };
  for (const Case& c : cases) {
    auto stream = vorn_test::MemoryStreamOf(c.bytes);
    std::string text = "kept";
    EXPECT_EQ(TMapEventRecord::ReadString(stream, text), c.read) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  // These lengths raise an exception instead of returning false, although text follows them.
  // 0x80000000 is the smallest length with the top bit set, negative when taken as a signed 32-bit
  // number.
  for (uint32_t length : {0u, 0x80000000u}) {
    auto stream = vorn_test::MemoryStreamOf(stored(length, "abc"));
    std::string text;
    EXPECT_THROW(TMapEventRecord::ReadString(stream, text), Common::CException) << length;
  }
}

TEST_F(MapEventRecordTest, TheFirstIndexEntryOfAnIdWins) {
  PevRecord first, second;
  first.name = "first";
  second.name = "second";
  PevFile pev;
  // Both entries carry id 5, so the lookup has to stop at the first match.
  pev.entries = {{5, first, {}}, {5, second, {}}};
  EXPECT_EQ(Read(pev, 5).name, "first");
}

TEST_F(MapEventRecordTest, DamagedFilesNameTheFileAndTheRecord) {
  // Each message gives the file, then the record id asked for, then the step that failed, so the
  // checks also fix which step notices the damage.
  PevFile missingId;
  missingId.entries = {{1, PevRecord{}, {}}};
  EXPECT_THAT(FailureText(missingId, 2), HasSubstr("test.pev: record 2: index: no such record id"));

  PevFile outside;
  outside.entries = {{1, PevRecord{}, 0x10000}};
  EXPECT_THAT(FailureText(outside, 1), HasSubstr("test.pev: record 1: index: record offset outside"));

  PevFile bigCount;
  bigCount.entries = {{1, PevRecord{}, {}}};
  // The file holds one record but claims 2^30. Multiplied by four in 32 bits that count wraps to
  // 0, so a size check built on such a product would let it through.
  bigCount.countOverride = 0x40000000;
  EXPECT_THAT(FailureText(bigCount, 1), HasSubstr("test.pev: record 1: record count"));

  // A record cut inside its event text.
  PevFile cut;
  cut.entries = {{1, FullRecord(), {}}};
  Bytes image = vorn_tools::WritePev(cut);
  // The text's length word is still whole and promises three bytes more than remain, so the
  // failure arises in the event text and not in an earlier field.
  image.resize(image.size() - 3);
  // Read would write the PevFile out whole again, so the shortened image is mounted by hand and
  // read through ReadEntry.
  fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"test.pev", image}});
  auto stream = vorn_test::MemoryStreamOf(Entry(9, "test.pev", 1));
  EXPECT_THAT(ReadEntry(stream), HasSubstr("test.pev: record 1: event text: text cut short"));
}

TEST_F(MapEventRecordTest, AMissingPevAndABadEntryNameTheFile) {
  // The archive mounts properly but holds only another file, so the failure is the lookup of the
  // name and not the mount.
  fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"other.pev", Bytes(12, 0)}});
  auto missing = vorn_test::MemoryStreamOf(Entry(0, "gone.pev", 1));
  EXPECT_THAT(ReadEntry(missing), HasSubstr("NotFound gone.pev"));

  // The NUL counts towards the limit: 255 letters take 256 bytes, one too many, so the longest
  // name that fits has 254 letters.
  auto longName = vorn_test::MemoryStreamOf(Entry(0, std::string(255, 'a'), 1));
  EXPECT_THAT(ReadEntry(longName),
              HasSubstr("town.bmap: event entry file name: entry 0, record 1: text of 256 bytes, at most 255"));

  Bytes shortEntry = Entry(0, "gone.pev", 1);
  // The last float loses one byte. The entry fails before its file is opened, so the message names
  // the map and not the absent gone.pev.
  shortEntry.resize(shortEntry.size() - 1);
  auto cut = vorn_test::MemoryStreamOf(shortEntry);
  EXPECT_THAT(ReadEntry(cut), HasSubstr("town.bmap: event entry: cut short"));
}

}  // namespace
