// The full-screen map: the field maps of one page of one map area, scrolled
// with the weapon button held and stepped with the directions to the other
// pages and areas the hero has been on. It owns every field map, built once
// from the field records (areas and pages ascending, maps by file name), and
// keeps the cells the hero has walked through in the save file.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "MapManager/TFieldMapManager.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornSprite8.h"

class TMapWindow {
 public:
  using PageMap = std::map<uint8_t, vornSDK::VTL::smart_ptr<TFieldMapManager>>;
  using AreaMap = std::map<uint8_t, PageMap>;

  // The key that opens and closes the window (F1).
  static constexpr int MapKey = 0x70;
  static constexpr const char* RefusalNotice = "ここでは地図を開けません";

  // Builds a manager per area and page of the listed fields; a map file that
  // cannot be read, and a map name of 255 bytes or more, raise.
  TMapWindow();
  virtual ~TMapWindow();
  TMapWindow(const TMapWindow&) = delete;
  TMapWindow& operator=(const TMapWindow&) = delete;

  // New game: a freshly built window replaces the current one.
  static void Reset();

  bool IsOpen() const { return open; }
  // Opens on the current field's page; false (with the refusal notice for a
  // field without a map, or a first page of an area without pages) when it
  // cannot. No current field: false and silent.
  bool Open();
  // One frame while open: F1 or the ring button's release closes; the weapon
  // button held scrolls; otherwise the directions step pages and areas.
  void Update();
  // Every full field update: the hero's page is entered and marks its cells.
  void RecordVisit();
  void Draw();
  // The cells of the map being entered, for the minimap; null when the window
  // keeps none for it.
  TVisitedCells* GetVisitedCells(const std::string& mapFileName);
  vornSDK::DX8::CSprite& GetSprite(const std::string& name);

  // u32 map count, then every map's name and cells (areas and pages
  // ascending). A failed write raises.
  void Save(vornSDK::Common::IByteStream& stream);
  // Reads such a block: cells of maps the window holds replace theirs, other
  // maps are read past; a block cut short or damaged raises naming it.
  void Load(vornSDK::Common::IByteStream& stream);

  uint8_t GetCurrentArea() const { return currentArea; }
  uint8_t GetCurrentPage() const { return currentPage; }
  int32_t GetScrollX() const { return scrollX; }
  int32_t GetScrollY() const { return scrollY; }
  const AreaMap& GetPages() const { return pages; }
  // The page's manager, or null; never makes an entry.
  TFieldMapManager* FindPage(uint8_t area, uint8_t page) const;
  // The map item that reveals an area's unseen cells (0 for none).
  static uint32_t MapItemOf(uint8_t area);

 private:
  bool HasEnteredPage(const PageMap& area) const;
  uint8_t LowestEnteredPage(const PageMap& area) const;
  void StepPage(bool down);
  void StepArea(bool left);

  bool open = false;
  uint8_t currentArea = 0;
  uint8_t currentPage = 0;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  vornSDK::DX8::CSprite background;
  AreaMap pages;
  std::map<std::string, vornSDK::DX8::CSprite> sprites;
};

// The one window, built on first use.
TMapWindow* GetMapWindow();
void ReleaseMapWindow();
