/*
 * Loads the keys of a model's motions from its list file. Read opens the file, lets MtaInfo index
 * its tables, takes the motion names from the list row and then has CreateAniKey fill one key list
 * per name from the same stream. A faulty motion list is logged and leaves no motions, whereas a
 * missing file or an unreadable key row throws out of the constructor.
 */
#include "Animation/TAnimationList.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "Utility/vornFileSystemManager.h"
#include "Utility/vornMtaInfo.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

constexpr uint32_t MaxNameLength = 255;
constexpr uint8_t TypeString = 6;

void LogList(const std::string& fileName, const char* what) {
  WriteLogLine(MakeString("%s: %s", fileName.c_str(), what), "TAnimationList");
}

// The motion names of the "AnimationName" row, or false when the row or its
// header is not as a list row must be.
bool ReadMotionNames(IByteStream& stream, int32_t offset, std::vector<std::string>& names) {
  // Works on a stream that may stand anywhere, since it seeks to the row itself. On false, names
  // may already hold some entries, so the caller must not use them.
  std::string rowName;
  uint8_t typeInfo = 0;
  uint8_t columns = 0;
  uint8_t type = 0;
  uint16_t count = 0;
  // The offset is tested first, so a negative one never reaches Seek.
  if (offset < 0 || !stream.Seek(offset, 0) || !stream.ReadString16(rowName, MaxNameLength)) return false;
  while (!rowName.empty() && rowName.back() == '\0') rowName.pop_back();
  if (!stream.Read(&typeInfo, 1) || !stream.Read(&columns, 1) || !stream.Read(&type, 1)) return false;
  if (rowName != "AnimationName" || typeInfo != 0 || columns != 1 || type != TypeString) return false;
  if (!stream.Read(&count, 2)) return false;
  for (uint16_t k = 0; k < count; ++k) {
    // Each name is preceded by a frame number that is read only to get past it; the position in
    // the row alone sets the motion number.
    uint16_t frame = 0;
    std::string name;
    if (!stream.Read(&frame, 2) || !stream.ReadString16(name, MaxNameLength)) return false;
    while (!name.empty() && name.back() == '\0') name.pop_back();
    names.push_back(name);
  }
  return true;
}

}  // namespace

TAnimationList::TAnimationList(const std::string& name)
    : TAnimationList(name, *DX8::CD3D8::GetInstance().GetFileSystem()) {}

TAnimationList::TAnimationList(const std::string& name, Utility::CFileSystemManager& fileSystems) : fileName(name) {
  Read(fileSystems);
}

void TAnimationList::Read(Utility::CFileSystemManager& fileSystems) {
  VTL::smart_ptr<IByteStream> stream = fileSystems.OpenByName(fileName);
  if (!stream) RaiseNotFound(fileName, Common::MountedArchives, __FILE__, __LINE__);
  Utility::MtaInfo document(*stream);
  stream->Seek(0, 0);
  const Utility::MtaTable* list = document.GetTable("AnimationList");
  if (list == nullptr) {
    LogList(fileName, "no \"AnimationList\" table: no motions");
    return;
  }
  std::vector<std::string> names;
  if (!ReadMotionNames(*stream, list->GetRowOffset("AnimationName"), names)) {
    LogList(fileName, "the \"AnimationName\" row is missing or malformed: no motions");
    return;
  }
  motions.reserve(names.size());
  for (const std::string& name : names) {
    // The entry is added before the table is looked up, so motion numbers keep matching the names:
    // if the second of three motions has no table, it gets an empty list and the third is still
    // motion 2.
    KeyList& keys = motions.emplace_back();
    const Utility::MtaTable* table = document.GetTable(name);
    if (table == nullptr) {
      LogList(fileName, MakeString("motion \"%s\" has no table: no keys", name.c_str()).c_str());
      continue;
    }
    CreateAniKey(*stream, fileName, *table, keys);
  }
}

VTL::smart_ptr<TAnimationList> TAnimationList::Create(const std::string& name) {
  return VTL::smart_ptr<TAnimationList>(new TAnimationList(name));
}

VTL::smart_ptr<TAnimationList> TAnimationList::CreateEmpty(const std::string& name) {
  // The default constructor opens no file, so this works for a name that no file carries.
  VTL::smart_ptr<TAnimationList> list(new TAnimationList);
  list->fileName = name;
  return list;
}
