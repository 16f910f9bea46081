/*
 * Looks for another chapter's program and save and turns what it finds there into global event
 * flags of this game. The program's version is checked first, then the save is decoded and read
 * block by block, and only a complete read lets any flag be set. The blocks have no use here
 * beyond their place in the stream, except for the items, hero summary and flags, so the reading
 * order must match the order in which a save is written.
 */
#include "GameData/ChapterCarryOver.h"

#include <windows.h>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornMemoryStream.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/SaveFileIo.h"
#include "Item/TItemManager.h"
#include "Shop/TShopManager.h"

using namespace vornSDK;

namespace {

constexpr int VersionBufferSize = 64;
constexpr uint32_t ReservedBytes = 20;

// Owns a module loaded as data.
struct TDataModule {
  // Mapped as data, so none of the program's code runs. A failed load leaves module null, which
  // callers must test.
  explicit TDataModule(const std::string& file) : module(LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~TDataModule() {
    if (module) FreeLibrary(module);
  }
  HMODULE module;
};

}  // namespace

bool CheckChapterVersion(const std::string& chapter, uint16_t expected) {
  char text[VersionBufferSize] = {};
  {
    const TDataModule program(Common::MakeString("tk%s.exe", chapter.c_str()));
    if (!program.module) return false;
    if (LoadStringA(program.module, 1, text, VersionBufferSize) <= 0) return false;
  }
  uint32_t version = 0;
  if (!Common::ParseUnsigned(text, version) || version > 0xFFFF) return false;
  return version == expected;
}

bool ImportChapterSave(const std::string& chapter, uint16_t expected, TItemImageMap& allImages,
                       TItemImageMap& topImages, std::map<uint32_t, uint32_t>& flags,
                       VTL::smart_ptr<THeroStatusSummary>& heroStatus) {
  if (!CheckChapterVersion(chapter, expected)) return false;
  const std::string saveName = Common::MakeString("./save/save%s.dat", chapter.c_str());
  if (!Common::FileExists(saveName)) return false;
  try {
    Common::ByteBuffer fileBytes, payload;
    std::string fault;
    // Read only: the other chapter's file is never written, and a read-only
    // one carries over too.
    if (!ReadSaveFile(saveName, false, fileBytes, fault) || !DecodeSavePayload(fileBytes, payload, fault)) {
      Common::WriteLogLine(saveName + ": not carried over: " + fault);
      return false;
    }
    Common::CMemoryStream stream(payload, GENERIC_READ, Common::CMemoryStream::GrowFixed);
    TCheckedReader in(stream, saveName);
    // The save carries its own version word, which must match as well as the program's.
    if (in.U16("version") != expected) return false;
    in.U16("second word");
    uint8_t reserved[ReservedBytes];
    in.Bytes(reserved, ReservedBytes, "reserved bytes");
    GetItemManager()->ReadSaveImages(stream, allImages, topImages);
    heroStatus.reset();
    heroStatus = VTL::smart_ptr<THeroStatusSummary>(new THeroStatusSummary(stream));
    // The field and shop blocks are passed over only to bring the stream to the flags.
    GetFieldManager()->SkipImportBlock(stream);
    GetShopManager()->SkipSave(stream);
    flags.clear();
    // One entry is 8 bytes, a u32 id and a u32 value.
    const uint32_t count = in.Count("flag count", 8);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t id = in.U32("flag id");
      flags[id] = in.U32("flag value");
    }
    return true;
  }
  // A fault midway lands here with the outputs possibly half filled.
  VORN_CATCH_REPORT(Common::WriteLogLine)
  return false;
}

void ApplyChapterCarryOver() {
  TItemImageMap allImages, topImages;
  std::map<uint32_t, uint32_t> flags;
  VTL::smart_ptr<THeroStatusSummary> hero;
  if (!ImportChapterSave(CarryOverChapter, CarryOverVersion, allImages, topImages, flags, hero)) return;
  TEventManager* events = GetEventManager();
  // A flag missing from the save counts the same as one with a value other than 1.
  const auto cleared = flags.find(11999);
  if (cleared != flags.end() && cleared->second == 1) {
    events->SetGlobalFlag(10000, 1);
    // The import returned true, so hero is set here.
    events->SetGlobalFlag(4004, hero->GetHighestClassLevel());
  } else {
    events->SetGlobalFlag(11998, 1);
  }
}
