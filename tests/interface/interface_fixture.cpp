/*
 * Builds the world that each interface test runs in, takes it down again, and reads the sprite
 * queue back as plain rectangles. SetUp puts the shared globals and managers into a known state,
 * then starts the recording device, gives it the texture packs and makes the game font, so a
 * manager fetched afterwards finds its textures. TearDown releases the managers first and the
 * device near the end. Tests draw through the interface manager and then inspect the queue, which
 * keeps its sprites until it is flushed.
 */
#include "interface_fixture.h"

#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "GameSeams.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Item/TItemManager.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "formats/sound_mapping_table_writer.h"
#include "support/empty_field_tables.h"
#include "support/interface_textures.h"

using namespace vornSDK;

namespace interface_test {

namespace {

// Hush walks this list as well as 1 to 30, so an id added here is both loaded and silenced.
constexpr uint32_t ExtraSoundIds[] = {31, 32, 706, 707, 708, 709};

vorn_test::SoundFiles InterfaceSounds() {
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id <= 30; ++id) ids.push_back(id);
  // The money, camera-shake and door sounds of the event commands.
  for (uint32_t id : ExtraSoundIds) ids.push_back(id);
  vorn_test::SoundFiles files = vorn_test::EffectBankFiles(ids);
  files.push_back({"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable({})});
  files.push_back({"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({})});
  return files;
}

}  // namespace

// Position comes from the top-left corner with the half pixel added back; in the sizes the shift
// cancels out. The sizes are differences along one axis each, so they are true only for sprites
// that are not turned.
std::vector<Quad> QueuedQuads() {
  std::vector<Quad> quads;
  for (const DX8::CSprite* s : DX8::GetQueuedSprites()) {
    const DX8::SpriteVertex* c = s->corners;
    quads.push_back({s->texture.GetName(), c[DX8::SpriteTopLeft].x + 0.5f, c[DX8::SpriteTopLeft].y + 0.5f,
                     c[DX8::SpriteTopRight].x - c[DX8::SpriteTopLeft].x,
                     c[DX8::SpriteBottomLeft].y - c[DX8::SpriteTopLeft].y, c[DX8::SpriteTopLeft].u,
                     c[DX8::SpriteTopLeft].v, c[DX8::SpriteBottomRight].u, c[DX8::SpriteBottomRight].v,
                     c[DX8::SpriteTopLeft].diffuse, s->modeValue, s->batchKey});
  }
  return quads;
}

std::vector<Quad> QueuedQuadsOf(const std::string& texture) {
  std::vector<Quad> quads;
  for (const Quad& q : QueuedQuads()) {
    if (q.texture == texture) quads.push_back(q);
  }
  return quads;
}

void InterfaceTest::SetUp() {
  InstallGameSeams();
  ASSERT_TRUE(sound.Started());
  ASSERT_TRUE(sound.Mount(InterfaceSounds()));
  ThreadObserverId = sound.ObserverId();
  SeVolume = 100;
  BgmVolume = 100;
  FieldKind = 0;
  FieldStopFlag = 0;
  MapAllowedFlag = 1;
  MinimapMode = 0;
  // A hero status made by a test grades the charge by its class: back to the start.
  ResetChargeGradeThresholds();
  vorn_test::InstallEmptyFieldTables();
  ReleaseFieldManager();
  InstallEmptyItemManager();
  ReleaseStatusManager();
  ReleaseEventManager();
  DX8::SetGlyphSource(&glyphs);
  device = std::make_unique<text_test::TextDevice>(platform::D3DBackend::Recording);
  ASSERT_TRUE(device->Started());
  for (auto& [pack, bytes] : vorn_test::InterfacePacks()) device->files[pack] = bytes;
  font = DX8::CreateTextCache(DX8::CFont8(6, 12, "Gothic"), 256, 256);
  ASSERT_NE(font, 0u);
  GameFontId = font;
}

// The queued sprites, text caches and device go in this order, so nothing that was made on the
// device outlives it.
void InterfaceTest::TearDown() {
  ResetChargeGradeThresholds();
  TInterfaceManager::Release();
  ReleaseFieldManager();
  ReleaseItemManager();
  ReleaseStatusManager();
  ReleaseEventManager();
  TSoundManager::Release();
  ClearQueue();
  DX8::ReleaseTextCaches();
  device.reset();
  DX8::SetGlyphSource(nullptr);
}

// The queue is emptied by drawing it, so a flush observer that is set at the time sees these
// sprites too.
void InterfaceTest::ClearQueue() { DX8::FlushSprites(); }

// The marker is read at the call: a test that wants its own must assign it beforehand.
TInterfaceManager& InterfaceTest::SetUpField(const DX8::CCamera* camera) {
  TInterfaceManager& manager = *GetInterfaceManager();
  manager.Setup(camera, marker);
  return manager;
}

std::string InterfaceTest::FontTexture() const { return DX8::GetTextCacheTexture(font).GetName(); }

// An effect that is not in the bank counts as silent.
bool InterfaceTest::Sounded(uint32_t id) {
  Sound::CSound8* played = GetSoundManager()->GetEffectBank().Find(id);
  return played != nullptr && played->IsPlaying();
}

void InterfaceTest::Hush() {
  for (uint32_t id = 1; id <= 30; ++id) {
    if (Sound::CSound8* s = GetSoundManager()->GetEffectBank().Find(id)) s->Stop(true);
  }
  for (uint32_t id : ExtraSoundIds) {
    if (Sound::CSound8* s = GetSoundManager()->GetEffectBank().Find(id)) s->Stop(true);
  }
}

}  // namespace interface_test
