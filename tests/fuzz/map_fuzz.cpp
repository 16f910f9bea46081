// A map file (.bmap): parsed whole as the map loader reads it, its event
// entries' records taken from an event record file beside it, then read again
// as the map window's minimap description of it.
#include <cstdint>

#include "Common/vornException.h"
#include "Global/SharedServices.h"
#include "Map/TMapPart.h"
#include "MapManager/TFieldMapInfo.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "formats/pev_writer.h"
#include "fuzz_support.h"

namespace {

using namespace vornSDK;

constexpr const char* MapName = "fuzz.bmap";

// The event records the seeds' entries name: ids 0 to 3 of "fuzz.pev".
Utility::CFileSystemManager& FileSystems() {
  static Utility::CFileSystemManager* systems = [] {
    vorn_tools::PevFile pev;
    for (uint32_t id = 0; id < 4; ++id) {
      vorn_tools::PevRecord record;
      record.name = "object" + std::to_string(id);
      record.meshName = "triangle.msh";
      record.settingsText = "TriggerOff";
      record.eventText = "";
      pev.entries.push_back({id, record, std::nullopt});
    }
    const vorn_tools::Bytes bytes = vorn_tools::WritePev(pev);
    vorn_fuzz::WriteScratchFile("fuzz.pev", bytes.data(), bytes.size());
    VTL::smart_ptr<Utility::CRFileSystem> folder(new Utility::CRFileSystem);
    folder->GetFolderTable().AddFolderFiles(vorn_fuzz::WindowsPathOf(vorn_fuzz::Scratch()) + "\\", ".bmap;.pev");
    ResourceFileSystems = VTL::smart_ptr<Utility::CFileSystemManager>(new Utility::CFileSystemManager);
    ResourceFileSystems->AddFileSystem(folder);
    return ResourceFileSystems.get();
  }();
  return *systems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Utility::CFileSystemManager& systems = FileSystems();
  vorn_fuzz::WriteScratchFile(MapName, data, size);
  try {
    auto stream = vorn_fuzz::StreamOver(data, size);
    TMapPart part(MapName, stream, systems);
  } catch (const Common::CException&) {
  }
  try {
    TFieldMapInfo info(MapName);
  } catch (const Common::CException&) {
  }
  return 0;
}
