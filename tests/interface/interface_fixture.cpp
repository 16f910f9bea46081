#include "interface_fixture.h"

#include "Interface/TInterfaceManager.h"
#include "ShellStandIn.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "lib/ptx_writer.h"
#include "lib/sound_mapping_table_writer.h"

using namespace vornSDK;

namespace interface_test {

namespace {

struct Entry {
  const char* pack;
  std::string name;
  uint32_t width, height;
};

std::vector<Entry> InterfaceTextures() {
  std::vector<Entry> e = {
      {"image00.ptx", "point00", 64, 64},        {"image00.ptx", "point01", 32, 32},
      {"image00.ptx", "cursor00_left", 16, 16},  {"image00.ptx", "cursor00_right", 16, 16},
      {"image00.ptx", "cursor00_up", 16, 16},    {"image00.ptx", "cursor00_down", 16, 16},
      {"image00.ptx", "gauge00", 512, 128},      {"image00.ptx", "gauge00_01", 512, 128},
      {"image00.ptx", "gauge01", 192, 48},       {"image00.ptx", "gauge02", 64, 16},
      {"image00.ptx", "crystal00_00", 64, 64},   {"image00.ptx", "crystal00_01", 64, 64},
      {"image00.ptx", "crystal00_02", 64, 64},   {"image00.ptx", "crystal00_03", 64, 64},
      {"image00.ptx", "chargeBar00", 128, 8},    {"image00.ptx", "chargeBar01", 128, 8},
      {"image00.ptx", "chargeRing00", 32, 32},   {"image00.ptx", "chargeRing01", 32, 32},
      {"image00.ptx", "hole00", 32, 32},         {"image00.ptx", "hole_void00", 32, 32},
      {"image00.ptx", "hole_relief00", 32, 32},  {"image00.ptx", "hole_relief01", 32, 32},
      {"image00.ptx", "hole_icon00_skil", 32, 32}, {"image00.ptx", "hole_icon00_mag", 32, 32},
      {"image00.ptx", "hole_icon00_by", 32, 32}, {"image00.ptx", "graphbar00", 128, 8},
      {"image00.ptx", "hash00", 256, 16},        {"image00.ptx", "string01_hit", 64, 16},
      {"image00.ptx", "string01_damage", 64, 16}, {"image00.ptx", "string01_EXP", 64, 16},
      {"image00.ptx", "string04_colon", 16, 16},
      {"image01.ptx", "window00_480x128", 480, 128}, {"image01.ptx", "window01_96x32", 96, 32},
      {"image01.ptx", "window01_160x32", 160, 32},  {"image01.ptx", "window00_256x256", 256, 256},
      {"image01.ptx", "window00_256x192", 256, 192}, {"image01.ptx", "window03_256x32", 256, 32},
      {"image01.ptx", "window00_192x96", 192, 96},  {"image01.ptx", "window00_192x192", 192, 192},
      {"image01.ptx", "window03_160x32", 160, 32},  {"image01.ptx", "window03_128x32", 128, 32},
  };
  for (int d = 0; d <= 9; ++d) {
    for (const char* set : {"string00_", "string01_", "string03_"}) {
      e.push_back({"image00.ptx", set + std::to_string(d), 16, 32});
    }
    e.push_back({"image00.ptx", "string04_" + std::to_string(d), 16, 16});
  }
  for (const char* icon : {"i_itm0", "i_itm1", "i_itm2", "i_itm3", "i_wep0", "i_wep1", "i_wep2", "i_wep3", "i_wep4",
                           "i_wep5", "i_wep6", "i_wep7", "i_wep8", "i_rng0", "i_clh0", "i_clh1", "i_clh2", "i_clh3",
                           "i_glv0", "i_glv1", "i_sho0", "i_sho1", "i_equ0"}) {
    e.push_back({"icon.ptx", icon, 24, 24});
  }
  return e;
}

std::map<std::string, vorn_tools::Bytes> InterfacePacks() {
  std::map<std::string, std::vector<vorn_tools::PtxImage>> images;
  uint32_t shade = 0x404040;
  for (const Entry& e : InterfaceTextures()) {
    images[e.pack].push_back(vorn_tools::MakeSolidPtxImage(e.name, 1, e.width, e.height, shade, 0xFF));
    shade = (shade + 0x0B0703) & 0xFFFFFF;
  }
  std::map<std::string, vorn_tools::Bytes> packs;
  for (const auto& [pack, list] : images) packs[pack] = vorn_tools::MakePtxPack(list);
  return packs;
}

vorn_test::SoundFiles InterfaceSounds() {
  vorn_test::SoundFiles files;
  std::vector<vorn_tools::SoundTableRow> rows;
  for (uint32_t id = 1; id <= 30; ++id) {
    const std::string name = "se" + std::to_string(id);
    rows.push_back({id, name});
    files.push_back({name + ".wav", vorn_test::FlatWave(64)});
  }
  files.push_back({"se.tbl", vorn_tools::MakeSoundTable(rows)});
  files.push_back({"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable({})});
  files.push_back({"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({})});
  return files;
}

}  // namespace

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
  ASSERT_TRUE(sound.Started());
  ASSERT_TRUE(sound.Mount(InterfaceSounds()));
  ThreadObserverId = sound.ObserverId();
  SeVolume = 100;
  BgmVolume = 100;
  FieldKind = 0;
  StopFlag = 0;
  DX8::SetGlyphSource(&glyphs);
  device = std::make_unique<text_test::TextDevice>(platform::D3DBackend::Recording);
  ASSERT_TRUE(device->Started());
  for (auto& [pack, bytes] : InterfacePacks()) device->files[pack] = bytes;
  font = DX8::CreateTextCache(DX8::CFont8(6, 12, "Gothic"), 256, 256);
  ASSERT_NE(font, 0u);
  GameFontId = font;
}

void InterfaceTest::TearDown() {
  TInterfaceManager::Release();
  TSoundManager::Release();
  ClearQueue();
  DX8::ReleaseTextCaches();
  device.reset();
  DX8::SetGlyphSource(nullptr);
}

void InterfaceTest::ClearQueue() { DX8::FlushSprites(); }

std::string InterfaceTest::FontTexture() const { return DX8::GetTextCacheTexture(font).GetName(); }

bool InterfaceTest::Sounded(uint32_t id) {
  Sound::CSound8* played = GetSoundManager()->GetEffectBank().Find(id);
  return played != nullptr && played->IsPlaying();
}

void InterfaceTest::Hush() {
  for (uint32_t id = 1; id <= 30; ++id) {
    if (Sound::CSound8* s = GetSoundManager()->GetEffectBank().Find(id)) s->Stop(true);
  }
}

}  // namespace interface_test
