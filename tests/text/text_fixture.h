// The text tests run the device layer on a Direct3D backend (the recording one
// unless a test asks for OpenGL) with the text, sprite and texture services,
// and may replace GDI with a fake glyph source.
#pragma once

#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <map>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3D8TextureDevice.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "dx/dx8_3d/vornTextureDevice.h"
#include "formats/byte_buffer.h"

namespace text_test {

// Glyphs made up by the test: each code answers a box of one level, or no ink.
class FakeGlyphSource : public vornSDK::DX8::IGlyphSource {
 public:
  struct Glyph {
    uint32_t width = 4, height = 4;
    int32_t originX = 0, originY = 0;  // origin y: the box top above the base line
    uint8_t level = 16;
    bool blank = false;  // answers 0, as GDI does for a space
  };

  HDC CreateContext() override;
  HGDIOBJ Select(HDC dc, HGDIOBJ object) override;
  BOOL GetMetrics(HDC dc, TEXTMETRICA* metrics) override;
  DWORD GetOutline(HDC dc, UINT code, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer) override;
  void DeleteContext(HDC dc) override;

  // A glyph not listed is `defaultGlyph`.
  std::map<uint32_t, Glyph> glyphs;
  Glyph defaultGlyph;
  LONG ascent = 10;
  bool failContext = false, failSelect = false, failMetrics = false;

  std::vector<uint32_t> rendered;  // codes asked for, in order
  int contexts = 0, deletedContexts = 0;

 private:
  int context_ = 0, systemFont_ = 0;
  HGDIOBJ selected_ = nullptr;
};

// CD3D8 over the given backend with a plain builder and its services, and the
// device's texture device serving in-memory files instead of the file system.
class TextDevice : public vornSDK::DX8::CD3D8TextureDevice {
 public:
  explicit TextDevice(platform::D3DBackend backend, UINT width = 640, UINT height = 480);
  ~TextDevice() override;
  bool Started() const { return started_; }
  // Ends the scene begun at the start (once).
  void EndScene();

  vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> OpenFile(const std::string& name) override;

  std::map<std::string, vorn_tools::Bytes> files;

 private:
  vornSDK::DX8::ITextureDevice* previous_ = nullptr;
  bool started_ = false;
  bool inScene_ = false;
};

// One queued sprite as drawn: position and size as asked (the half-pixel
// shift undone), texture rectangle, colour, blend preset and texture.
struct DrawnQuad {
  float x, y, width, height;
  float u0, v0, u1, v1;
  D3DCOLOR color;
  DWORD sourceBlend, destinationBlend;
  std::string texture;
};
// Flushes the sprites (one batch) and answers what was drawn, draw by draw.
std::vector<DrawnQuad> FlushAndRead();

}  // namespace text_test
