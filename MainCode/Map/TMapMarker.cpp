#include "Map/TMapMarker.h"

#include "Global/PartialNotice.h"

void TMapMarker::Update() {
  LogPartialOnce("TMapMarker::Update", "no cells are marked visited yet; the update is counted");
  ++updateCount;
}

void TMapMarker::DrawFixed(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                           uint8_t opacity, bool showUnvisited) {
  LogPartialOnce("TMapMarker::DrawFixed", "the minimap is not drawn yet; the draw is recorded");
  Record({false, centreX, centreY, width, height, scale, opacity, showUnvisited});
}

void TMapMarker::DrawRotating(int32_t centreX, int32_t centreY, int32_t width, int32_t height, float scale,
                              uint8_t opacity, bool showUnvisited) {
  LogPartialOnce("TMapMarker::DrawRotating", "the minimap is not drawn yet; the draw is recorded");
  Record({true, centreX, centreY, width, height, scale, opacity, showUnvisited});
}

void TMapMarker::Record(const TMinimapDraw& draw) {
  ++drawCount;
  lastDraw = draw;
}

void TMapMarker::SetFieldMap(TFieldMap* page) {
  if (page != nullptr) fieldMap = page;
}

TDungeonMapMarker::TDungeonMapMarker(uint32_t columns, uint32_t rows) : columns(columns), rows(rows) {
  cellSprites.reserve(static_cast<size_t>(columns) * rows);
}

void TDungeonMapMarker::AddCellSprite(const vornSDK::DX8::CSprite& sprite) { cellSprites.push_back(sprite); }

TTownMapMarker::TTownMapMarker(uint32_t columns, uint32_t rows, const std::string& textureName)
    : columns(columns), rows(rows), textureName(textureName) {}
