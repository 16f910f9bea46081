/*
 * Turns a map file into a filled TMapPart in one forward pass. Both constructors end in Parse,
 * which reads the header, then a mesh name or a chip grid depending on the kind, then the
 * collision blocks. All of them share one checked reader, so the order of the reads is the file's
 * layout and none can be moved or left out. Event records read from the same stream and also fetch
 * their own files through the file systems. An exception on the way leaves no object behind.
 */
#include "Map/TMapPart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Common/vornException.h"
#include "Common/vornNotFound.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

// The smallest event entry (a one-byte file name) and a placement.
constexpr std::uint32_t MinEventEntrySize = 4 + 4 + 1 + 4 + 3 * 12;
// An entry takes at least 49 bytes and a placement exactly 28; Count receives these sizes together
// with the field's name.
constexpr std::uint32_t PlacementSize = 4 + 2 * 12;

// Three bytes, red first, become an opaque colour: 255, 128, 0 gives 0xFFFF8000.
std::uint32_t ReadColor(TCheckedReader& in, const char* field) {
  std::uint8_t rgb[3];
  in.Bytes(rgb, 3, field);
  return 0xFF000000u + rgb[0] * 65536u + rgb[1] * 256u + rgb[2];
}

// Takes the bits as they are and converts no number: 0x40800000 becomes 4.0.
float FloatOfBits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

D3DXVECTOR3 ReadVector(TCheckedReader& in, const char* field) {
  // Separate statements keep the reads in file order: x, y, z.
  const float x = in.F32(field);
  const float y = in.F32(field);
  const float z = in.F32(field);
  return {x, y, z};
}

void ReadBlock(TCheckedReader& in, TCollisionBlock& block, const char* field) {
  // The eight values follow in the file only after a nonzero flag. Otherwise nothing more is read
  // and the block keeps its zeros.
  block.present = in.U8(field);
  if (block.present != 0) {
    for (std::uint32_t& value : block.values) value = in.U32(field);
  }
}

}  // namespace

// Values are numbered from 1, so 5 reads values[4]. The number is not checked and must lie within
// 1 to 8.
float TCollisionBlock::GetFloat(int valueNumber) const { return FloatOfBits(values[valueNumber - 1]); }

// The name is stored before parsing starts, since Parse hands it to the reader and the event
// records.
TMapPart::TMapPart(const std::string& name, Utility::CFileSystemManager& fileSystems) : mapFileName(name) {
  VTL::smart_ptr<IByteStream> stream = fileSystems.OpenByName(name);
  if (!stream) RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  Parse(*stream, fileSystems);
}

TMapPart::TMapPart(const std::string& name, IByteStream& stream, Utility::CFileSystemManager& fileSystems)
    : mapFileName(name) {
  Parse(stream, fileSystems);
}

float TMapPart::GetCollisionCellWidth() const {
  // A size from the file has passed the check in ReadCollisionBlocks, so it is finite and at least
  // 0.5.
  return bodyCollision.present ? bodyCollision.GetFloat(5) : DefaultCellSize;
}

float TMapPart::GetCollisionCellDepth() const {
  return bodyCollision.present ? bodyCollision.GetFloat(6) : DefaultCellSize;
}

void TMapPart::Parse(IByteStream& stream, Utility::CFileSystemManager& fileSystems) {
  TCheckedReader in(stream, mapFileName);
  ReadHeader(in, fileSystems);
  if (kind == KindSingleMesh) {
    ReadMeshName(in);
  } else {
    ReadChipGrid(in);
  }
  ReadCollisionBlocks(in);
}

void TMapPart::ReadHeader(TCheckedReader& in, Utility::CFileSystemManager& fileSystems) {
  // Both words are read only to move past them; their values are not kept.
  in.U32("header word 1");
  in.U32("header word 2");
  kind = in.U32("kind");
  // Any other kind would leave the map without picture or cells.
  if (kind != KindSingleMesh && kind != KindChips) {
    in.Fail("kind", MakeString("%lu is neither 0 (single mesh) nor 1 (chips)", static_cast<unsigned long>(kind)));
  }
  text1 = in.String32("text 1", 255);
  text2 = in.String32("text 2", 255);
  backgroundColor = ReadColor(in, "background colour");

  minimapFlag = in.U8("minimap flag");
  minimapTextureName = minimapFlag ? in.String32("minimap texture name", 255) : std::string();

  nearPlane = in.F32("near plane");
  for (std::uint32_t& value : viewValues) value = in.U32("view values");

  fogFlag = in.U8("fog flag");
  if (fogFlag) {
    fogStart = in.F32("fog start");
    fogEnd = in.F32("fog end");
    fogColor = ReadColor(in, "fog colour");
  } else {
    // As floats these are about 1.7e38 and 2.3e38: finite, with the end still beyond the start.
    fogStart = FloatOfBits(NoFogStartBits);
    fogEnd = FloatOfBits(NoFogEndBits);
    fogColor = NoFogColor;
  }

  extraFlag = in.U8("extra flag");
  if (extraFlag) {
    for (std::uint32_t& value : extraValues) value = in.U32("extra values");
    extraText = in.String32("extra text", 255);
  } else {
    std::fill(std::begin(extraValues), std::end(extraValues), 0u);
    extraText.clear();
  }

  valueA = in.U32("value A");
  valueB = in.U32("value B");

  const std::uint32_t eventCount = in.Count("event entry count", MinEventEntrySize);
  eventRecords.reserve(eventCount);
  for (std::uint32_t i = 0; i < eventCount; ++i) {
    // Each record reads straight from the reader's stream and must stop exactly behind its entry,
    // or everything after it is misread.
    eventRecords.emplace_back(in.GetStream(), fileSystems, mapFileName);
  }

  // A later placement of the same id replaces the earlier one.
  const std::uint32_t placementCount = in.Count("placement count", PlacementSize);
  for (std::uint32_t i = 0; i < placementCount; ++i) {
    TPlacementRecord placement;
    placement.id = in.U32("placement id");
    placement.position = ReadVector(in, "placement position");
    placement.orientation = ReadVector(in, "placement orientation");
    placements[placement.id] = placement;
  }
}

void TMapPart::ReadMeshName(TCheckedReader& in) { meshName = in.String32("mesh name", 255); }

void TMapPart::ReadChipGrid(TCheckedReader& in) {
  chipSetName = in.String32("chip-set name", 255);
  columns = in.U32("chip columns");
  rows = in.U32("chip rows");
  // Checked before the product below: 1024 by 1024 is 1048576 cells, so it cannot overflow 32
  // bits.
  if (columns == 0 || columns > MaxChipCount) {
    in.Fail("chip columns", MakeString("%lu, not 1 to 1024", static_cast<unsigned long>(columns)));
  }
  if (rows == 0 || rows > MaxChipCount) {
    in.Fail("chip rows", MakeString("%lu, not 1 to 1024", static_cast<unsigned long>(rows)));
  }
  const std::uint32_t count = columns * rows;
  // Tested before any memory is taken, so a damaged size cannot ask for more than the file could
  // fill. With 101 bytes left, 50 cells is the most.
  if (count > in.Remaining() / 2) in.Fail("chip cells", "more cells than the file holds");
  cells.reset(new std::uint16_t[count], true, count, true);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 2);
  in.Bytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "chip cells");
  // The low byte comes first: 0x34, 0x12 gives 0x1234.
  for (std::uint32_t i = 0; i < count; ++i) cells[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The file's order is body, camera, hit, which differs from the order of the members.
void TMapPart::ReadCollisionBlocks(TCheckedReader& in) {
  ReadBlock(in, bodyCollision, "body collision block");
  ReadBlock(in, cameraCollision, "camera collision block");
  ReadBlock(in, hitCollision, "hit collision block");
  if (bodyCollision.present) {
    // The grid's cell counts follow from these: a cell of 0, a NaN or a very
    // small cell would make a grid without end.
    for (int value : {5, 6}) {
      const float size = bodyCollision.GetFloat(value);
      // A NaN compares false with the minimum and would slip through, so finiteness is tested as
      // well. A size of exactly 0.5 passes, 0.25 does not.
      if (!std::isfinite(size) || size < MinCollisionCellSize) {
        in.Fail("body collision block", MakeString("cell size %g (value %d) below %g", static_cast<double>(size),
                                                   value, static_cast<double>(MinCollisionCellSize)));
      }
    }
  }
}
