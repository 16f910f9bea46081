#include "MapManager/TFieldMapInfo.h"

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "Global/SharedServices.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

// Past bytes that must be there.
void Skip(TCheckedReader& in, uint32_t n, const char* field) {
  const uint32_t left = in.Remaining();
  if (n > left || (n != 0 && !in.GetStream().Seek(static_cast<int32_t>(n), 1))) {
    in.Fail(field, MakeString("cut short (%lu bytes to pass, %lu left)", static_cast<unsigned long>(n),
                              static_cast<unsigned long>(left)));
  }
}

// A count of records and the records, which must all be in the file.
void SkipCounted(TCheckedReader& in, const char* field, uint32_t recordSize = 1) {
  Skip(in, in.Count(field, recordSize) * recordSize, field);
}

// An event entry: its value, its event file's name and its placement.
constexpr uint32_t SmallestEventEntry = 4 + 4 + 40;

}  // namespace

TFieldMapInfo::TFieldMapInfo(const std::string& name) : mapFileName(name) {
  VTL::smart_ptr<IByteStream> opened = ResourceFileSystems->OpenByName(name);
  if (!opened) RaiseNotFound(name, Common::MountedArchives, __FILE__, __LINE__);
  IByteStream& s = *opened;
  TCheckedReader in(s, name);
  Skip(in, 8, "header");
  kind = in.U32("kind");
  SkipCounted(in, "first text");
  SkipCounted(in, "second text");
  Skip(in, 3, "background colour");
  hasPicture = in.U8("minimap flag");
  if (hasPicture != 0) pictureName = in.String32("minimap picture", 255);
  Skip(in, 32, "view values");
  if (in.U8("fog flag") != 0) Skip(in, 11, "fog");
  if (in.U8("extra flag") != 0) {
    Skip(in, 36, "extra values");
    SkipCounted(in, "extra text");
  }
  Skip(in, 8, "values");
  const uint32_t events = in.Count("event count", SmallestEventEntry);
  for (uint32_t i = 0; i < events; ++i) {
    Skip(in, 4, "event value");
    SkipCounted(in, "event file name");
    Skip(in, 40, "event placement");
  }
  SkipCounted(in, "placements", 28);
  if (kind != KindDungeon) return;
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
