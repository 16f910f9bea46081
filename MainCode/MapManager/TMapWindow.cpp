#include "MapManager/TMapWindow.h"

#include <vector>

#include "Common/TCheckedReader.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TMapWindow> mapWindow;
}

TMapWindow::TMapWindow() { LogPartialOnce("TMapWindow", "no field maps yet"); }

void TMapWindow::Save(vornSDK::Common::IByteStream& stream) const { WRITE_SAVE_VALUE(uint32_t, stream, 0); }

void TMapWindow::Load(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file map window block");
  const uint32_t mapCount = in.Count("map count", 5);
  for (uint32_t i = 0; i < mapCount; ++i) {
    const uint8_t nameLength = in.U8("map name length");
    std::vector<uint8_t> skipped(nameLength);
    in.Bytes(skipped.data(), nameLength, "map name");
    const uint32_t cellCount = in.Count("cell count", 1);
    skipped.resize(cellCount);
    in.Bytes(skipped.data(), cellCount, "visited cells");
  }
}

void TMapWindow::Reset() { mapWindow = vornSDK::VTL::smart_ptr<TMapWindow>(new TMapWindow); }

TMapWindow* GetMapWindow() {
  if (!mapWindow) TMapWindow::Reset();
  return mapWindow.operator->();
}

void ReleaseMapWindow() { mapWindow.reset(); }
