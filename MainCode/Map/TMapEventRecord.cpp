/*
 * Builds the record of one event object from two sources. The entry in the map stream gives its
 * placement, a file name and a record id; the named file then gives the object's description,
 * found through an index of ids and offsets. The entry must be read first, because the second step
 * depends on its file name and id. The index is plain, while the fields of the record are
 * scrambled and are read strictly in file order. A failure throws, so no half-read record leaves
 * the constructor.
 */
#include "Map/TMapEventRecord.h"

#include <cstring>
#include <vector>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornNotFound.h"
#include "Common/vornTableReader.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

// The record's fields are read in file order through this; any field that
// does not read in full stops the record with a text naming the file, the
// record id and the field.
class TPevFieldReader {
 public:
  // Keeps references to the stream and the file name, so both must outlive the reader.
  TPevFieldReader(IByteStream& stream, const std::string& fileName, std::uint32_t recordId)
      : stream(stream), fileName(fileName), recordId(recordId) {}

  [[noreturn]] void Fail(const char* field, const char* what) const {
    throw CException(MakeString("%s: record %lu: %s: %s", fileName.c_str(), static_cast<unsigned long>(recordId),
                                field, what),
                     __FILE__, __LINE__);
  }

  // For the unscrambled header and index. The bytes are put together by hand, lowest first: 10 27
  // 00 00 in hex gives 10000.
  void Plain(std::uint32_t& out, const char* field) {
    std::uint8_t b[4];
    if (!stream.Read(b, 4)) Fail(field, "cut short");
    out = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  // The unscrambling starts anew at NumberStart with every call, so a field must be read in one
  // call of its full size; splitting or joining fields would give wrong bytes.
  void Number(void* out, std::uint32_t n, const char* field) {
    if (!TMapEventRecord::ReadBytes(stream, out, n, TMapEventRecord::NumberStart)) Fail(field, "cut short");
  }
  template <class T>
  void Value(T& out, const char* field) {
    // The size of the member's type decides how many bytes are taken from the file. Changing a
    // field's type in the record therefore shifts every field after it.
    std::uint8_t bytes[sizeof(T)];
    Number(bytes, sizeof(T), field);
    // Little-endian after unscrambling, as the host is.
    std::memcpy(&out, bytes, sizeof(T));
  }
  // Three separate fields, each with a fresh start, unlike the shadow size, which is one field of
  // 12 bytes.
  void Vector(D3DXVECTOR3& out, const char* field) {
    Value(out.x, field);
    Value(out.y, field);
    Value(out.z, field);
  }
  void Text(std::string& out, const char* field) {
    bool read = false;
    // ReadString reports a bad length by throwing and a short stream by returning false; both
    // become a failure that names the field.
    try {
      read = TMapEventRecord::ReadString(stream, out);
    } catch (const CException&) {
      Fail(field, "text length 0 or above 2147483647");
    }
    if (!read) Fail(field, "text cut short");
  }

 private:
  IByteStream& stream;
  const std::string& fileName;
  std::uint32_t recordId;
};

// An entry is its number, a name of at least one byte and the record id and
// three vectors.
constexpr std::uint32_t EntryTailSize = 4 + 3 * 12;

}  // namespace

bool TMapEventRecord::ReadBytes(IByteStream& stream, void* destination, std::uint32_t count, std::uint8_t start) {
  return ReadScrambled(stream, destination, count, start);
}

// The text is a scrambled 32-bit length followed by that many bytes, with different start values
// for the two parts. On a false return the destination is left as it was.
bool TMapEventRecord::ReadString(IByteStream& stream, std::string& destination) {
  std::uint8_t lengthBytes[4];
  if (!ReadBytes(stream, lengthBytes, 4, NumberStart)) return false;
  std::uint32_t length = 0;
  std::memcpy(&length, lengthBytes, sizeof length);
  if (length == 0 || length > 0x7FFFFFFFu) {
    throw CException(MakeString("TMapEventRecord::ReadString: text length %lu", static_cast<unsigned long>(length)),
                     __FILE__, __LINE__);
  }
  // Never size a buffer by a length the stream cannot fill.
  if (length > stream.GetRemaining()) return false;
  std::vector<char> bytes(length);
  if (!ReadBytes(stream, bytes.data(), length, TextStart)) return false;
  // The text ends at the first zero byte, or at the full length if there is none: 5 bytes holding
  // abc, a zero and x give abc.
  const void* nul = std::memchr(bytes.data(), 0, length);
  destination.assign(bytes.data(), nul ? static_cast<const char*>(nul) - bytes.data() : length);
  return true;
}

TMapEventRecord::TMapEventRecord(IByteStream& mapStream, Utility::CFileSystemManager& fileSystems,
                                 const std::string& mapName) {
  ReadEntry(mapStream, mapName);
  ReadPevRecord(fileSystems);
}

void TMapEventRecord::ReadEntry(IByteStream& mapStream, const std::string& mapName) {
  TCheckedReader in(mapStream, mapName);
  number = in.U32("event entry number");
  // A name too long to use is stepped over, so that the failure can name the
  // record the entry asks for.
  const std::uint32_t nameAt = mapStream.Tell();
  const std::uint32_t nameLength = in.U32("event entry file name");
  // The order of the tests matters: the length is known to fit before it is subtracted, so the
  // unsigned difference cannot wrap. The 4 bytes are for the record id after the name. If a test
  // fails, the normal read below deals with the name.
  if (nameLength > MaxFileNameLength && nameLength <= in.Remaining() && in.Remaining() - nameLength >= 4 &&
      mapStream.Seek(static_cast<std::int32_t>(nameAt + 4 + nameLength), FILE_BEGIN)) {
    const std::uint32_t asked = in.U32("event entry record id");
    in.Fail("event entry file name",
            MakeString("entry %lu, record %lu: text of %lu bytes, at most %lu", static_cast<unsigned long>(number),
                       static_cast<unsigned long>(asked), static_cast<unsigned long>(nameLength),
                       static_cast<unsigned long>(MaxFileNameLength)));
  }
  // Goes back to the length word, because String32 reads the name from there.
  if (!mapStream.Seek(static_cast<std::int32_t>(nameAt), FILE_BEGIN)) in.Fail("event entry file name", "cannot seek");
  fileName = in.String32("event entry file name", MaxFileNameLength);
  // The tail is 40 bytes, the record id and nine floats, so a short entry is reported once as a
  // whole.
  if (in.Remaining() < EntryTailSize) in.Fail("event entry", "cut short after the file name");
  recordId = in.U32("event entry record id");
  // Braces guarantee that the reads run from left to right, so x, y and z come in file order.
  // Function-call arguments would not give that guarantee.
  position = {in.F32("event entry position"), in.F32("event entry position"), in.F32("event entry position")};
  direction = {in.F32("event entry direction"), in.F32("event entry direction"), in.F32("event entry direction")};
  scale = {in.F32("event entry scale"), in.F32("event entry scale"), in.F32("event entry scale")};
}

void TMapEventRecord::ReadPevRecord(Utility::CFileSystemManager& fileSystems) {
  VTL::smart_ptr<IByteStream> pev = fileSystems.OpenByName(fileName);
  if (!pev) RaiseNotFound(fileName, Common::MountedArchives, __FILE__, __LINE__);
  ReadPevRecord(*pev);
}

void TMapEventRecord::ReadPevRecord(IByteStream& pev) {
  TPevFieldReader in(pev, fileName, recordId);
  std::uint32_t headerWord = 0;
  // The two header words are read only to step over them; the second overwrites the first and
  // neither is used.
  in.Plain(headerWord, "header word 1");
  in.Plain(headerWord, "header word 2");
  std::uint32_t count = 0;
  in.Plain(count, "record count");
  // An index entry takes 8 bytes. Dividing the remaining size avoids the overflow of count * 8,
  // where a count of 0x20000001 would wrap to 8 and pass.
  if (count > pev.GetRemaining() / 8) in.Fail("record count", "more index entries than the file holds");
  // The first entry of the id wins; the index is read only that far.
  std::uint32_t offset = 0xFFFFFFFF;
  // The value 0xFFFFFFFF means not found yet, so the loop ends at the first match.
  for (std::uint32_t k = 0; k < count && offset == 0xFFFFFFFF; ++k) {
    std::uint32_t id = 0, at = 0;
    in.Plain(id, "index");
    in.Plain(at, "index");
    if (id == recordId) offset = at;
  }
  if (offset == 0xFFFFFFFF) in.Fail("index", "no such record id");
  // Offsets count from the start of the file. One equal to the file size passes this test, and the
  // first field read then fails as cut short.
  if (offset > pev.GetSize() || !pev.Seek(static_cast<std::int32_t>(offset), FILE_BEGIN)) {
    in.Fail("index", "record offset outside the file");
  }

  // From here on the order of the calls is the file's layout. Even fields without a use must be
  // read, since nothing else moves the stream on to the next one.
  std::uint32_t unused = 0;
  in.Value(unused, "leading word");
  in.Text(name, "name");
  in.Text(meshName, "mesh name");
  in.Text(textureName, "texture name");
  in.Text(animationName, "animation name");
  in.Value(collisionOff, "collision off");
  in.Text(bodyCollisionMesh, "body collision mesh");
  in.Text(cameraCollisionMesh, "camera collision mesh");
  in.Text(hitCollisionMesh, "hit collision mesh");
  in.Value(bodyRadius, "body radius");
  in.Value(spareByte1, "spare byte 1");
  in.Value(spareByte2, "spare byte 2");
  in.Value(renderKind, "render kind");
  in.Value(subsetTagFlag, "subset tag flag");
  in.Value(subsetTag, "subset tag");
  in.Value(drawPassSelector, "draw pass selector");
  in.Value(fadeKind, "fade kind");
  in.Value(modelScale, "model scale");
  // One field of 12 bytes: its rotation runs on over the three floats.
  float shadow[3];
  in.Number(shadow, sizeof shadow, "shadow size");
  shadowSize = {shadow[0], shadow[1], shadow[2]};
  in.Text(shadowTextureName, "shadow texture name");
  in.Value(characterFlag, "character flag");
  // Bytes and words alternate in the file, ending on a fourth byte, so the two arrays cannot be
  // read one after the other.
  in.Value(spareGroupBytes[0], "spare group");
  in.Value(spareGroupWords[0], "spare group");
  in.Value(spareGroupBytes[1], "spare group");
  in.Value(spareGroupWords[1], "spare group");
  in.Value(spareGroupBytes[2], "spare group");
  in.Value(spareGroupWords[2], "spare group");
  in.Value(spareGroupBytes[3], "spare group");
  in.Value(triggerKind, "trigger kind");
  in.Value(triggerRadius, "trigger radius");
  in.Vector(boxSize, "box size");
  in.Vector(facing, "facing");
  in.Value(spareWords[0], "spare words");
  in.Value(spareWords[1], "spare words");
  in.Text(settingsText, "settings text");
  in.Text(eventText, "event text");
  // The placeholder name becomes an empty string, so an empty meshName means no mesh. The other
  // names stay as read.
  if (meshName == NoMeshName) meshName.clear();
}
