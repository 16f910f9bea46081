// The field maps of one page of a map area, in the order they were added,
// and whether the hero has been on the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "MapManager/TFieldMap.h"
#include "VTL/smart_ptr.h"

class TFieldMapManager {
 public:
  TFieldMapManager() = default;
  virtual ~TFieldMapManager() = default;
  TFieldMapManager(const TFieldMapManager&) = delete;
  TFieldMapManager& operator=(const TFieldMapManager&) = delete;

  void AddFieldMap(const vornSDK::VTL::smart_ptr<TFieldMap>& map) { maps.push_back(map); }
  void Update();
  // The hero is on this page: entered, and every map marks its cells.
  void RecordVisit();
  // The maps, the title frame and the title of the first map added.
  void Draw(int32_t dx, int32_t dy, bool reveal);

  // The first map of the name or of the number; none raises CException
  // "TFieldMapManager::GetFieldMap".
  TFieldMap& GetFieldMap(const std::string& mapFileName);
  TFieldMap& GetFieldMap(uint8_t mapNumber);
  // The same, null when there is none.
  TFieldMap* FindFieldMap(const std::string& mapFileName);
  TFieldMap* FindFieldMap(uint8_t mapNumber);
  bool HasFieldMap(const std::string& mapFileName) { return FindFieldMap(mapFileName) != nullptr; }

  bool IsEntered() const { return entered; }
  void SetEntered(bool value) { entered = value; }
  void Save(vornSDK::Common::IByteStream& stream);
  uint32_t GetMapCount() const { return static_cast<uint32_t>(maps.size()); }
  const std::vector<vornSDK::VTL::smart_ptr<TFieldMap>>& GetMaps() const { return maps; }

  // The title's left edge: centred over the 256-pixel frame, never left of 0.
  static int32_t TitleX(size_t titleBytes);

 private:
  bool entered = false;
  std::vector<vornSDK::VTL::smart_ptr<TFieldMap>> maps;
};
