/*
 * Passes each call on to the field maps of one page, in the order they were added. TMapWindow
 * calls RecordVisit for the page the hero is on and Draw for the page on show. The entered flag
 * that RecordVisit sets is what lets the player step to the page later.
 */
#include "MapManager/TFieldMapManager.h"

#include <algorithm>

#include "Common/vornException.h"
#include "Global/SharedServices.h"
#include "MapManager/TMapWindow.h"
#include "dx/dx8_3d/vornText8.h"

using namespace vornSDK;

void TFieldMapManager::Update() {
  for (const auto& map : maps) map->Update();
}

void TFieldMapManager::RecordVisit() {
  entered = true;
  for (const auto& map : maps) map->RecordVisit();
}

// Six pixels per byte: 20 bytes give (256 - 120) / 2 = 68, while 43 bytes give -1 and so 0.
int32_t TFieldMapManager::TitleX(size_t titleBytes) {
  // Signed: a long title would wrap far off the screen.
  return std::max<int32_t>(0, (256 - 6 * static_cast<int32_t>(titleBytes)) / 2);
}

void TFieldMapManager::Draw(int32_t dx, int32_t dy, bool reveal) {
  for (const auto& map : maps) map->Draw(dx, dy, 1.0f, reveal);
  // Drawn after the maps so that scrolled cells pass under the title.
  DX8::CSprite& frame = GetMapWindow()->GetSprite("256x32");
  frame.Draw(0, 0, static_cast<float>(frame.texture.GetWidth()), static_cast<float>(frame.texture.GetHeight()),
             nullptr, true);
  if (maps.empty()) return;
  const std::string& title = maps.front()->GetRecord()->GetMapTitle();
  DX8::CText8 text(GameFontId, title, 0);
  text.Draw(TitleX(title.size()), 10, 255, -1, nullptr, true);
}

TFieldMap* TFieldMapManager::FindFieldMap(const std::string& mapFileName) {
  for (const auto& map : maps) {
    if (map->GetRecord()->mapFile == mapFileName) return map.get();
  }
  return nullptr;
}

TFieldMap* TFieldMapManager::FindFieldMap(uint8_t mapNumber) {
  for (const auto& map : maps) {
    if (map->GetRecord()->GetMapNumber() == mapNumber) return map.get();
  }
  return nullptr;
}

TFieldMap& TFieldMapManager::GetFieldMap(const std::string& mapFileName) {
  TFieldMap* map = FindFieldMap(mapFileName);
  if (map == nullptr) VORN_THROW(Common::CException, "TFieldMapManager::GetFieldMap");
  return *map;
}

TFieldMap& TFieldMapManager::GetFieldMap(uint8_t mapNumber) {
  TFieldMap* map = FindFieldMap(mapNumber);
  if (map == nullptr) VORN_THROW(Common::CException, "TFieldMapManager::GetFieldMap");
  return *map;
}

// No count is written here; TMapWindow::Save puts the total of all pages in front.
void TFieldMapManager::Save(Common::IByteStream& stream) {
  for (const auto& map : maps) map->Save(stream);
}
