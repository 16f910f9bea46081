/*
 * Builds the managers for all listed maps, decides which page is on show and moves the maps' cells
 * to and from the save file. The shared state is pages: the constructor fills it from the field
 * records, RecordVisit marks the hero's page in it, and Update and Draw look up the page on show
 * by currentArea and currentPage. Marking follows the current field and drawing follows the
 * player's choice, so the two pages may differ.
 */
#include "MapManager/TMapWindow.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "Common/TCheckedReader.h"
#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Global/ItemServices.h"
#include "Global/SaveStream.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// Empty until a build has finished, so nothing the constructor runs may call GetMapWindow; that
// would start another build.
VTL::smart_ptr<TMapWindow> mapWindow;

constexpr WORD Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
constexpr WORD WeaponButton = 0x10, RingButton = 0x20;
constexpr int32_t ScrollStep = 2;

}  // namespace

TMapWindow::TMapWindow() : background(SpriteModeAlpha, 0) {
  CSprite::SetColor(background, 0xFF000000);
  for (const auto& [name, record] : *GetFieldManager()->GetFieldRecords()) {
    if (record.GetMapArea() == TFieldRecord::NoMapArea || record.GetMapWindowFlag() == 0) continue;
    // The save block counts a name and its NUL in one byte.
    if (name.size() >= 255) VORN_THROW(Common::CException, "TMapWindow: the map name \"" + name + "\" is too long");
    VTL::smart_ptr<TFieldMapManager>& page = pages[record.GetMapArea()][record.GetMapPage()];
    if (!page) page = VTL::smart_ptr<TFieldMapManager>(new TFieldMapManager);
    const TFieldMapInfo info(name);
    if (info.kind == TFieldMapInfo::KindTown) {
      page->AddFieldMap(VTL::smart_ptr<TFieldMap>(new TTownFieldMap(info)));
    } else {
      page->AddFieldMap(VTL::smart_ptr<TFieldMap>(new TDungeonFieldMap(info)));
    }
  }
  sprites.emplace("HeroCursor", CSprite("image00.ptx/point02", SpriteModeAlpha, 0));
  sprites.emplace("256x32", CSprite("image01.ptx/window03_256x32", SpriteModeAlpha, 0));
}

TMapWindow::~TMapWindow() {
  sprites.clear();
  pages.clear();
}

void TMapWindow::Reset() {
  // The old window is let go before the new one is built. If the build raises, mapWindow stays
  // empty and the next GetMapWindow tries again. Pointers into the old window must be fetched
  // anew.
  mapWindow.reset();
  mapWindow = VTL::smart_ptr<TMapWindow>(new TMapWindow);
}

TMapWindow* GetMapWindow() {
  if (!mapWindow) TMapWindow::Reset();
  return mapWindow.operator->();
}

void ReleaseMapWindow() { mapWindow.reset(); }

CSprite& TMapWindow::GetSprite(const std::string& name) {
  const auto found = sprites.find(name);
  if (found == sprites.end()) VORN_THROW(Common::CNullPointerException, "null");
  return found->second;
}

// The index is the area: 1 to 7 give 9991 to 9997, 8 gives 9989, 9 gives 9990, and 0 or anything
// past 9 gives 0.
uint32_t TMapWindow::MapItemOf(uint8_t area) {
  static const uint32_t items[] = {0, 9991, 9992, 9993, 9994, 9995, 9996, 9997, 9989, 9990};
  return area < std::size(items) ? items[area] : 0;
}

TFieldMapManager* TMapWindow::FindPage(uint8_t area, uint8_t page) const {
  const auto inArea = pages.find(area);
  if (inArea == pages.end()) return nullptr;
  const auto found = inArea->second.find(page);
  return found == inArea->second.end() ? nullptr : found->second.get();
}

// ---- opening and the frame ----------------------------------------------------------

bool TMapWindow::Open() {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  if (cur == nullptr) return false;
  if (cur->GetMapArea() == TFieldRecord::NoMapArea) {
    GetInterfaceManager()->ShowNotice(RefusalNotice, false);
    return false;
  }
  currentArea = cur->GetMapArea();
  currentPage = cur->GetMapPage();
  if (currentPage == TFieldRecord::FirstPage) {
    const auto area = pages.find(currentArea);
    if (area == pages.end() || area->second.empty()) {
      GetInterfaceManager()->ShowNotice(RefusalNotice, false);
      return false;
    }
    // The map is sorted by key, so this is the area's lowest page, entered or not.
    currentPage = area->second.begin()->first;
  }
  open = true;
  return true;
}

bool TMapWindow::HasEnteredPage(const PageMap& area) const {
  for (const auto& [key, page] : area) {
    if (page->IsEntered()) return true;
  }
  return false;
}

// The 0 for none could also be a page's key, so callers ask HasEnteredPage first.
uint8_t TMapWindow::LowestEnteredPage(const PageMap& area) const {
  for (const auto& [key, page] : area) {
    if (page->IsEntered()) return key;
  }
  return 0;
}

// Takes the nearest entered page below or above, without wrapping. With pages 2, 5 and 9 entered
// and 5 on show, down gives 2 and up gives 9; from 9, up changes nothing.
void TMapWindow::StepPage(bool down) {
  const auto area = pages.find(currentArea);
  if (area == pages.end()) return;
  if (down) {
    for (auto page = area->second.rbegin(); page != area->second.rend(); ++page) {
      if (page->first < currentPage && page->second->IsEntered()) {
        currentPage = page->first;
        return;
      }
    }
  } else {
    for (const auto& [key, page] : area->second) {
      if (key > currentPage && page->IsEntered()) {
        currentPage = key;
        return;
      }
    }
  }
}

// Areas without an entered page are passed over. The new area starts at its lowest entered page,
// since the old page number need not exist there.
void TMapWindow::StepArea(bool left) {
  if (left) {
    for (auto area = pages.rbegin(); area != pages.rend(); ++area) {
      if (area->first < currentArea && HasEnteredPage(area->second)) {
        currentArea = area->first;
        currentPage = LowestEnteredPage(area->second);
        return;
      }
    }
  } else {
    for (const auto& [key, area] : pages) {
      if (key > currentArea && HasEnteredPage(area)) {
        currentArea = key;
        currentPage = LowestEnteredPage(area);
        return;
      }
    }
  }
}

void TMapWindow::Update() {
  AppFrame::CInput& input = *SharedInput;
  if (input.GetKeyTrigger(MapKey, true)) {
    open = false;
    return;
  }
  const WORD held = input.GetButtons();
  WORD pressed = 0, released = 0;
  input.GetButtonTrigger(&pressed, true);
  input.GetButtonTrigger(&released, false);
  if ((released & RingButton) != 0) {
    open = false;
    return;
  }
  // Scroll is added to the drawn positions of cells and cursor, so Right moves the picture right
  // by 2 pixels per call. Releasing the button puts it back to 0, 0.
  if ((held & WeaponButton) != 0) {
    if ((held & Up) != 0) scrollY -= ScrollStep;
    if ((held & Down) != 0) scrollY += ScrollStep;
    if ((held & Left) != 0) scrollX -= ScrollStep;
    if ((held & Right) != 0) scrollX += ScrollStep;
  }
  if ((released & WeaponButton) != 0) scrollX = scrollY = 0;
  // Stepping needs the button up, so one direction does not scroll and step at once.
  if ((held & WeaponButton) == 0) {
    if ((pressed & Down) != 0) StepPage(true);
    if ((pressed & Up) != 0) StepPage(false);
    if ((pressed & Left) != 0) StepArea(true);
    if ((pressed & Right) != 0) StepArea(false);
  }
  if (TFieldMapManager* page = FindPage(currentArea, currentPage)) page->Update();
}

void TMapWindow::RecordVisit() {
  const TFieldRecord* cur = GetFieldManager()->GetCurrentField();
  if (cur == nullptr || cur->GetMapArea() == TFieldRecord::NoMapArea || cur->GetMapPage() == TFieldRecord::FirstPage) {
    return;
  }
  if (TFieldMapManager* page = FindPage(cur->GetMapArea(), cur->GetMapPage())) page->RecordVisit();
}

void TMapWindow::Draw() {
  background.DrawRect(0, 0, 640, 480, 0, 0, 32, 32, nullptr, false, false, true);
  // Goes by the area on show, not the hero's, so a held item reveals its area from anywhere.
  const uint32_t item = MapItemOf(currentArea);
  const bool reveal = item != 0 && HoldsItem(item);
  if (TFieldMapManager* page = FindPage(currentArea, currentPage)) page->Draw(scrollX, scrollY, reveal);
}

TVisitedCells* TMapWindow::GetVisitedCells(const std::string& mapFileName) {
  const TFieldRecord* record = GetFieldManager()->SetCurrentMap(mapFileName);
  if (record == nullptr || record->GetMapArea() == TFieldRecord::NoMapArea) return nullptr;
  TFieldMapManager* page = FindPage(record->GetMapArea(), record->GetMapPage());
  if (page == nullptr) return nullptr;
  // A page without a map of the number: the map cannot be entered from here.
  TFieldMap* map = page->FindFieldMap(record->GetMapNumber());
  // The pointer leads to the map's own cells, so later marks by RecordVisit show through it.
  return map != nullptr ? map->GetVisitedCells() : nullptr;
}

// ---- the save block ----------------------------------------------------------------------

void TMapWindow::Save(Common::IByteStream& stream) {
  // The total goes first because Load loops by it. Entered flags are not written; Load works them
  // out from the cells.
  uint32_t count = 0;
  for (const auto& [area, inArea] : pages) {
    for (const auto& [key, page] : inArea) count += page->GetMapCount();
  }
  WRITE_SAVE_VALUE(uint32_t, stream, count);
  for (const auto& [area, inArea] : pages) {
    for (const auto& [key, page] : inArea) page->Save(stream);
  }
}

// Maps the block does not name keep their cells, and entered flags are only raised, so Reset has
// to come first when nothing of the present state may remain.
void TMapWindow::Load(Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file map window block");
  // A map takes at least 5 bytes: one for the name length and four for the cell count.
  const uint32_t count = in.Count("map count", 5);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t length = in.U8("map name length");
    if (length == 0) VORN_THROW(Common::CException, "save file map window block: a map name of length 0");
    std::vector<char> bytes(length);
    in.Bytes(bytes.data(), length, "map name");
    // The stored length counts the NUL, which is cut off here.
    const std::string name(bytes.data(), std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    TFieldMapManager* owner = nullptr;
    for (const auto& [area, inArea] : pages) {
      for (const auto& [key, page] : inArea) {
        if (owner == nullptr && page->HasFieldMap(name)) owner = page.get();
      }
    }
    if (owner == nullptr) {
      // The cells of an unknown map still have to be read, or the next name would be taken from
      // the middle of them.
      const uint32_t cells = in.Count("visited cell count", 1);
      std::vector<uint8_t> skipped(cells);
      if (cells != 0) in.Bytes(skipped.data(), cells, "visited cells");
      continue;
    }
    const bool seen = owner->GetFieldMap(name).Load(stream);
    // The maps of a page share its flag, so one without a visited cell must not clear what another
    // has set.
    owner->SetEntered(owner->IsEntered() || seen);
  }
}
