/*
 * Shows one record of damage, hits and experience at a time, as rows that slide in, rest and end
 * in a stretching flash. Add files records in a queue, and Update starts the next one once no row
 * has moves left. Each row works through its own list of moves, which write its place; when the
 * list runs empty, the row's figure is copied into a flash. Draw paints the rows first and the
 * flashes over them.
 */
#include "Interface/TDamageDisplay.h"

#include <cmath>
#include <string>

#include "Interface/TInterfaceDrawing.h"

using vornSDK::DX8::CSprite;

namespace {

constexpr uint16_t Decelerating = 1;
constexpr float OffRight = 640.0f;
// Five digit cells of 16 pixels from here end at 496 + 80 = 576, which is both the label's x and
// the flash pivot, so the flash grows out of the resting row.
constexpr float RestX = 496.0f;
// The boundary between the digits and the label while a figure flashes.
constexpr float FlashPivot = 576.0f;
constexpr float DigitWidth = 16.0f;

struct RowLayout {
  float y;
  // Index into the sprites, so 10 to 12 depend on the order in which the constructor adds the
  // labels.
  size_t label;
  uint16_t delay;
  uint16_t hold;
};
// Hits, damage, experience.
constexpr RowLayout Layout[TDamageDisplay::RowCount] = {{176.0f, 10, 0, 20}, {208.0f, 11, 10, 20}, {240.0f, 12, 20, 80}};

// The place values shown: leading zeros stay blank, the units always show.
struct Digits {
  uint32_t value;
  bool Shows(int place) const {  // place 4 ten-thousands ... 0 units
    static constexpr uint32_t From[5] = {0, 10, 100, 1000, 10000};
    return place == 0 || value >= From[place];
  }
  uint32_t At(int place) const {
    static constexpr uint32_t Divisor[5] = {1, 10, 100, 1000, 10000};
    // For 12345 and place 3: 12345 / 1000 is 12, and 12 % 10 is 2.
    return value / Divisor[place] % 10;
  }
};

}  // namespace

TDamageDisplay::TDamageDisplay() {
  sprites.reserve(13);
  for (int d = 0; d <= 9; ++d) sprites.push_back(MakeInterfaceSprite("image00.ptx/string01_" + std::to_string(d)));
  sprites.push_back(MakeInterfaceSprite("image00.ptx/string01_hit"));
  sprites.push_back(MakeInterfaceSprite("image00.ptx/string01_damage"));
  sprites.push_back(MakeInterfaceSprite("image00.ptx/string01_EXP"));
}

// An ordinary record waits only while it is alone in the queue. An important one replaces it, as
// does an ordinary one with at least as many hits: against 3 waiting hits, 3 replace and 2 are
// dropped. Important records line up behind each other and shut out ordinary ones.
void TDamageDisplay::Add(uint32_t newDamage, uint32_t newHits, uint32_t newExp) {
  const TDamageRecord record{newDamage, newHits, newExp};
  if (!queue.empty()) {
    const TDamageRecord& last = queue.back();
    if (last.IsImportant()) {
      if (!record.IsImportant()) return;
    } else if (record.IsImportant() || last.hits <= record.hits) {
      queue.pop_back();
    } else {
      return;
    }
  }
  queue.push_back(record);
}

// Flashes do not count, so the next record can slide in while the last one still flashes.
bool TDamageDisplay::IsBusy() const { return !moves[HitsRow].empty() || !moves[DamageRow].empty() || !moves[ExpRow].empty(); }

uint32_t TDamageDisplay::GetFigure(Row row) const {
  switch (row) {
    case HitsRow:
      return hits;
    case DamageRow:
      return damage;
    default:
      return exp;
  }
}

void TDamageDisplay::StartRow(Row row, uint16_t delay, uint16_t hold) {
  const float y = Layout[row].y;
  TScreenPlace& place = rows[row];
  moves[row].push_back(Move().Set(&place, OffRight, y, 0.0f, RestX, y, 1.0f, 10, delay, Decelerating));
  moves[row].push_back(Move().Set(&place, RestX, y, 1.0f, RestX, y, 1.0f, hold, 0, Decelerating));
  // The first step comes only with the next Update, so the row is put at its invisible start here;
  // otherwise it could be drawn at its old place.
  place = {OffRight, y, 0.0f};
}

void TDamageDisplay::Start(const TDamageRecord& record) {
  damage = record.damage;
  hits = record.hits;
  exp = record.exp;
  // The damage row starts even for 0, so a started record always makes the display busy.
  StartRow(DamageRow, Layout[DamageRow].delay, Layout[DamageRow].hold);
  if (hits != 0) StartRow(HitsRow, Layout[HitsRow].delay, Layout[HitsRow].hold);
  if (exp != 0) StartRow(ExpRow, Layout[ExpRow].delay, Layout[ExpRow].hold);
}

void TDamageDisplay::Update() {
  // Counted down before the rows move, so a flash begun in this Update keeps its full count for
  // its first draw.
  for (Flash& flash : flashes) {
    if (flash.counter > 0) --flash.counter;
  }
  if (!IsBusy()) {
    if (queue.empty()) return;
    // Copied, because pop_front destroys the queue's own record.
    const TDamageRecord record = queue.front();
    queue.pop_front();
    Start(record);
    return;
  }
  for (Row row : {DamageRow, HitsRow, ExpRow}) {
    std::list<Move>& list = moves[row];
    if (list.empty()) continue;
    if (!list.front().Step()) continue;
    list.pop_front();
    // The flash takes its own copy of the figure, since the next Start overwrites the members.
    if (list.empty()) flashes[row] = {GetFigure(row), FlashFrames};
  }
}

void TDamageDisplay::DrawRow(Row row) {
  uint32_t& figure = row == HitsRow ? hits : row == DamageRow ? damage : exp;
  if (figure > MaxFigure) figure = MaxFigure;
  const TScreenPlace& place = rows[row];
  const uint32_t level = LevelOf(place.alpha);
  auto draw = [&](CSprite& sprite, float x) {
    CSprite::SetAlpha(sprite, level);
    sprite.Draw(x, place.y, static_cast<float>(sprite.texture.GetWidth()),
                static_cast<float>(sprite.texture.GetHeight()), nullptr, true);
  };
  const Digits digits{figure};
  for (int p = 4; p >= 0; --p) {
    // Blank leading places keep their cell, so the units stay at x + 64 beside the label.
    if (digits.Shows(p)) draw(sprites[digits.At(p)], place.x + DigitWidth * static_cast<float>(4 - p));
  }
  draw(sprites[Layout[row].label], place.x + 80.0f);
}

void TDamageDisplay::DrawFlash(Row row) {
  const Flash& flash = flashes[row];
  if (flash.counter == 0) return;
  const float t = static_cast<float>(FlashFrames - flash.counter);
  // At t = 5 the stretch is 2 * 2 = 4 and a digit is 64 pixels wide, while the root is about 0.84
  // and leaves 16 percent of the height.
  const float stretch = (1.0f + 0.2f * t) * (1.0f + 0.2f * t);
  const float root = std::pow(0.1f * t, 0.25f);
  const float squash = 1.0f - root;
  const uint32_t level = static_cast<uint32_t>(25.5f * static_cast<float>(flash.counter));
  // Half of the 32 pixels of height lost, so the digits shrink towards their own middle line.
  const float y = Layout[row].y + 16.0f * root;
  const Digits digits{flash.value > MaxFigure ? MaxFigure : flash.value};
  for (int p = 4; p >= 0; --p) {
    if (!digits.Shows(p)) continue;
    CSprite& sprite = sprites[digits.At(p)];
    CSprite::SetAlpha(sprite, level);
    // The units end at the pivot, so the digits grow to the left and the label to the right.
    sprite.DrawRect(FlashPivot - DigitWidth * static_cast<float>(p + 1) * stretch, y, DigitWidth * stretch,
                    32.0f * squash, 0.0f, 0.0f, 16.0f, 32.0f, nullptr, false, false, true);
  }
  CSprite& label = sprites[Layout[row].label];
  CSprite::SetAlpha(label, level);
  label.DrawRect(FlashPivot, y, 64.0f * stretch, 16.0f * squash, 0.0f, 0.0f, 64.0f, 16.0f, nullptr, false, false, true);
}

void TDamageDisplay::Draw() {
  for (Row row : {DamageRow, HitsRow, ExpRow}) {
    if (IsRowVisible(row)) DrawRow(row);
  }
  for (Row row : {DamageRow, HitsRow, ExpRow}) DrawFlash(row);
}

// The row places and figures keep their last values; with the moves gone, the next Update can
// start a new record at once.
void TDamageDisplay::Reset() {
  queue.clear();
  for (auto& list : moves) list.clear();
  for (Flash& flash : flashes) flash = {};
}
