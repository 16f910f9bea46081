#include "MapManager/TFieldMapInfo.h"

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornNotFound.h"
#include "Global/SharedServices.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

// A length prefix and the bytes it counts; a length that does not read skips
// nothing.
void SkipCounted(IByteStream& stream, uint32_t recordSize = 1) {
  uint32_t n = 0;
  if (stream.Read(&n, 4)) stream.Seek(static_cast<int32_t>(n * recordSize), 1);
}

uint8_t ReadByte(IByteStream& stream) {
  uint8_t value = 0;
  return stream.Read(&value, 1) ? value : 0;
}

}  // namespace

TFieldMapInfo::TFieldMapInfo(const std::string& name) : mapFileName(name) {
  VTL::smart_ptr<IByteStream> opened = ResourceFileSystems->OpenByName(name);
  if (!opened) RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  IByteStream& s = *opened;
  s.Seek(8, 1);
  s.Read(&kind, 4);
  SkipCounted(s);
  SkipCounted(s);
  s.Seek(3, 1);
  hasPicture = ReadByte(s);
  if (hasPicture != 0) s.ReadString32(pictureName, 255);
  s.Seek(32, 1);
  if (ReadByte(s) != 0) s.Seek(11, 1);
  if (ReadByte(s) != 0) {
    s.Seek(36, 1);
    SkipCounted(s);
  }
  s.Seek(8, 1);
  uint32_t events = 0;
  if (s.Read(&events, 4)) {
    for (uint32_t i = 0; i < events && s.GetRemaining() != 0; ++i) {
      s.Seek(4, 1);
      SkipCounted(s);
      s.Seek(40, 1);
    }
  }
  SkipCounted(s, 28);
  if (kind != KindDungeon) return;
  TCheckedReader in(s, name);
  chipPrefix = in.String32("chip prefix", 255);
  width = in.U32("grid width");
  height = in.U32("grid height");
  if (static_cast<int32_t>(width * height) <= 0) VORN_THROW(CNullPointerException, "null");
  // The grid must be in the file: a count beyond it is damage, not memory to take.
  const uint64_t bytes = static_cast<uint64_t>(width) * height * 2;
  if (bytes > in.Remaining()) {
    VORN_THROW(CException, name + ": the minimap grid of " + std::to_string(width) + " x " +
                               std::to_string(height) + " cells is cut short");
  }
  cells.resize(static_cast<size_t>(width) * height);
  in.Bytes(cells.data(), static_cast<uint32_t>(bytes), "grid cells");
}
