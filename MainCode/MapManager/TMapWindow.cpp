#include "MapManager/TMapWindow.h"

#include <vector>

#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TMapWindow> mapWindow;
}

TMapWindow::TMapWindow() { LogPartialOnce("TMapWindow", "no field maps yet"); }

void TMapWindow::Save(vornSDK::Common::IByteStream& stream) const { WRITE_SAVE_VALUE(uint32_t, stream, 0); }

void TMapWindow::Load(vornSDK::Common::IByteStream& stream) {
  const uint32_t mapCount = READ_SAVE_VALUE(uint32_t, stream);
  for (uint32_t i = 0; i < mapCount; ++i) {
    const uint8_t nameLength = READ_SAVE_VALUE(uint8_t, stream);
    std::vector<uint8_t> skipped(nameLength);
    ReadSaveBytes(stream, skipped.data(), nameLength, __FILE__, __LINE__);
    const uint32_t cellCount = READ_SAVE_VALUE(uint32_t, stream);
    RequireSaveBytes(stream, cellCount, __FILE__, __LINE__);
    skipped.resize(cellCount);
    ReadSaveBytes(stream, skipped.data(), cellCount, __FILE__, __LINE__);
  }
}

void TMapWindow::Reset() { mapWindow = vornSDK::VTL::smart_ptr<TMapWindow>(new TMapWindow); }

TMapWindow* GetMapWindow() {
  if (!mapWindow) TMapWindow::Reset();
  return mapWindow.operator->();
}

void ReleaseMapWindow() { mapWindow.reset(); }
