#include "Map/TMapMarker.h"

#include "Global/PartialNotice.h"

void TMapMarker::DrawFixed(int32_t, int32_t, int32_t, int32_t, float, uint8_t, bool) {
  LogPartialOnce("TMapMarker::DrawFixed", "the minimap is not drawn yet");
}

void TMapMarker::DrawRotating(int32_t, int32_t, int32_t, int32_t, float, uint8_t, bool) {
  LogPartialOnce("TMapMarker::DrawRotating", "the minimap is not drawn yet");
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
