// The interface parts over the recording device with made-up glyphs, the
// interface texture packs at the sizes the screens are laid out for, and the
// sound manager over the manual sound clock (effects 1 to 30, 31, 32 and
// 706 to 709). The field, item,
// status and event managers start afresh in every test (the field's tables
// empty), in the dungeon, with the map allowed and no event running.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Interface/TInterfaceManager.h"
#include "Map/TMapMarker.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "support/sound_world.h"
#include "text_fixture.h"

namespace interface_test {

// One queued sprite as asked for: the half-pixel shift undone.
struct Quad {
  std::string texture;
  float x, y, width, height;
  float u0, v0, u1, v1;
  D3DCOLOR color;
  uint32_t mode;
  int32_t key;
};

std::vector<Quad> QueuedQuads();
// The queued quads of one texture ("image00.ptx/point00").
std::vector<Quad> QueuedQuadsOf(const std::string& texture);

class InterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Drops what is queued.
  static void ClearQueue();
  // The manager as a field loop sets it up: the camera (none by default) and
  // the test's town minimap marker.
  TInterfaceManager& SetUpField(const vornSDK::DX8::CCamera* camera = nullptr);
  // The texture name of the glyph cache of the game font.
  std::string FontTexture() const;
  // Whether sound effect `id` was started since the last Hush.
  bool Sounded(uint32_t id);
  void Hush();

  vorn_test::SoundWorld sound;
  text_test::FakeGlyphSource glyphs;
  std::unique_ptr<text_test::TextDevice> device;
  uint32_t font = 0;
  vornSDK::VTL::smart_ptr<TMapMarker> marker{new TTownMapMarker(16, 16, "image00.ptx/point00")};
};

}  // namespace interface_test
