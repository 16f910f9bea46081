// The damage, hit and experience figures at the right edge of the dungeon
// screen. Batches queue; one is shown at a time, its rows sliding in, holding
// and each ending in a short flash in which the figure stretches sideways,
// flattens, sinks and fades.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "Interface/TScreenPlace.h"
#include "MenuKit/TSpriteMove.h"
#include "dx/dx8_3d/vornSprite8.h"

struct TDamageRecord {
  uint32_t damage = 0;
  uint32_t hits = 0;
  uint32_t exp = 0;
  // Many hits or a defeat: never dropped for a lesser batch.
  bool IsImportant() const { return hits >= 10 || exp != 0; }
};

class TDamageDisplay {
 public:
  enum Row : size_t { HitsRow = 0, DamageRow = 1, ExpRow = 2, RowCount = 3 };
  static constexpr uint32_t MaxFigure = 99999;
  static constexpr uint16_t FlashFrames = 10;

  struct Flash {
    uint32_t value = 0;
    uint16_t counter = 0;
  };

  TDamageDisplay();
  TDamageDisplay(const TDamageDisplay&) = delete;
  TDamageDisplay& operator=(const TDamageDisplay&) = delete;
  virtual ~TDamageDisplay() = default;

  // At most one lesser batch waits, always last.
  void Add(uint32_t damage, uint32_t hits, uint32_t exp);
  void Update();
  void Draw();
  void Reset();

  const std::list<TDamageRecord>& GetQueue() const { return queue; }
  bool IsBusy() const;
  bool IsRowVisible(Row row) const { return !moves[row].empty(); }
  const TScreenPlace& GetRowPlace(Row row) const { return rows[row]; }
  const Flash& GetFlash(Row row) const { return flashes[row]; }
  uint32_t GetFigure(Row row) const;

 private:
  using Move = TSpriteMove<TScreenPlace>;
  void Start(const TDamageRecord& record);
  void StartRow(Row row, uint16_t delay, uint16_t hold);
  void DrawRow(Row row);
  void DrawFlash(Row row);

  uint32_t damage = 0;
  uint32_t hits = 0;
  uint32_t exp = 0;
  std::vector<vornSDK::DX8::CSprite> sprites;
  std::list<TDamageRecord> queue;
  std::array<TScreenPlace, RowCount> rows;
  std::array<std::list<Move>, RowCount> moves;
  std::array<Flash, RowCount> flashes;
};
