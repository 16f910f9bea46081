/*
 * Builds the small world the hero tests run in and drives it frame by frame. SetUp starts sound
 * and drawing, clears the state shared by the process, then makes a hero with a weapon, a ring and
 * the neutral state; TearDown takes it apart and clears that state again, so no test sees
 * another's changes. A test feeds button words through Track, which updates only the shared
 * tracker, or through Frame, which then updates the hero as well. Release and
 * RunUntilMotionChanges are built from these two, and the remaining helpers prepare items or read
 * what sounded and which notices wait.
 */
#include "hero_fixture.h"

#include <platform/dsound_testing.h>

#include "Camera/CurrentCamera.h"
#include "Char/SocketRecords.h"
#include "Char/TCharacterControl.h"
#include "Char/THeroInput.h"
#include "Char/charstate/HeroFieldKeys.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Map/TMapCollision.h"
#include "Sound/TSoundManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "formats/sound_mapping_table_writer.h"
#include "support/d3dx_matrices.h"
#include "support/interface_textures.h"

namespace hero_test {

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// The effects are the ids 1 to 30 and a few higher ones up to 1104. Each voice needs both a row in
// character00.tbl and a wave file of the same name, which is why the loop adds the two together.
vorn_test::SoundFiles HeroSounds() {
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id <= 30; ++id) ids.push_back(id);
  for (uint32_t id : {100u, 101u, 304u, 404u, 505u, 714u, 1104u}) ids.push_back(id);
  vorn_test::SoundFiles files = vorn_test::EffectBankFiles(ids);
  files.push_back({"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable({})});
  files.push_back({"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({})});
  std::vector<vorn_tools::SoundTableRow> voices;
  for (uint32_t id = 200; id <= 210; ++id) {
    voices.push_back({id, "vo" + std::to_string(id)});
    files.push_back({"vo" + std::to_string(id) + ".wav", vorn_test::FlatWave(64)});
  }
  files.push_back({"character00.tbl", vorn_tools::MakeSoundTable(voices)});
  return files;
}

// 135 motions of 4 frames each keep the tests short; only motion 118 is longer, with 20.
std::vector<uint16_t> HeroFrameCounts() {
  std::vector<uint16_t> counts(135, 4);
  counts[118] = 20;
  return counts;
}

}  // namespace

// Runs at both ends of a test. In SetUp it has to come before the camera, the class figures and
// the equipment are set, because it releases or resets all of these.
void ResetHeroWorld() {
  character_test::ResetCharacterWorld();
  ReleaseStatusManager();
  // The class records a test changed are the process's tables: read afresh.
  LoadHeroStatusTables(*ResourceFileSystems);
  ClearSocketRecords();
  SelectedEquipmentKind = TItem::KindWeapon;
  MenuRequestFlag = 0;
  HeldButtonLatch = 0;
  GameOverFlag = 0;
  TrainingFlag = 0;
  ResetChargeGradeThresholds();
  ReleaseCurrentCamera();
}

smart_ptr<TCamera> CameraLookingAt(const D3DXVECTOR3& target) {
  // The current camera outlives a test, so its SDK camera does too.
  static vornSDK::DX8::CCamera sdkCamera;
  smart_ptr<TMapCollision> cameraWorld(
      new TMapCollision(smart_ptr<vornSDK::DX8::CCollisionMesh>(new vornSDK::DX8::CCollisionMesh), 2.5f, 2.5f));
  return smart_ptr<TCamera>(new TCamera(CreateFrame("View", vorn_test::Identity()),
                                        CreateFrame("Target", vorn_test::Translation(target.x, target.y, target.z)),
                                        &sdkCamera, TCamera::NearDistance, TCamera::FarDistance,
                                        TCamera::NearElevation, TCamera::FarElevation, cameraWorld));
}

// Needs the device SetUp made. The bytes are copied into its files, so the stream may close
// afterwards. A failed assertion only leaves this function; the calling test goes on.
void HeroTest::ServeTexturePack(vornSDK::Utility::CFileSystemManager& archives, const std::string& pack) {
  const smart_ptr<vornSDK::Common::IByteStream> stream = archives.OpenByName(pack.c_str());
  ASSERT_TRUE(stream) << pack;
  vorn_tools::Bytes bytes(stream->GetSize());
  ASSERT_TRUE(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) << pack;
  device->files[pack] = std::move(bytes);
}

void HeroTest::SetUp() {
  InstallEmptyItemManager();  // hand-made items, no item tables
  ASSERT_TRUE(sound.Started());
  ASSERT_TRUE(sound.Mount(HeroSounds()));
  ThreadObserverId = sound.ObserverId();
  SeVolume = 100;
  VoiceVolume = 100;
  FieldKind = 0;
  SetGlyphSource(&glyphs);
  device = std::make_unique<text_test::TextDevice>(platform::D3DBackend::Recording);
  ASSERT_TRUE(device->Started());
  for (auto& [pack, bytes] : vorn_test::InterfacePacks()) device->files[pack] = bytes;
  // Made after the glyph source is set and the device has started, and given back in TearDown
  // before either of them goes.
  GameFontId = CreateTextCache(CFont8(6, 12, "Gothic"), 256, 256);
  ASSERT_NE(GameFontId, 0u);

  ResetHeroWorld();
  scene = CreateFrame("Scene", vorn_test::Identity());
  SetCurrentCamera(CameraLookingAt(D3DXVECTOR3(0, 0, 5)));

  mesh = character_test::MotionMesh(HeroFrameCounts());
  hero = character_test::MakeCharacter(scene, {0, 0, 0}, 0.5f, TCharacter::RankCharacter, &mesh,
                                       character_test::PartCloth());
  // He faces +z, the way the camera looks, so the turning tests start from an angle of 0.
  hero->GetControl().SetDirection(D3DXVECTOR3(0, 0, 1));
  hero->SetButtonEvent(smart_ptr<TButtonEvent>(new TButtonEvent));
  hero->CreateHeroInput();
  hero->GetHeroInput().SetCameraPosition(D3DXVECTOR3(0, 0, 1));
  hero->LoadVoices("character00.tbl");
  GetEventManager()->SetHero(hero);
  GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero.get())));

  TClassRecord& currentClass = Status().GetCurrentClass();
  currentClass.level = 7;
  // Level 5 for every weapon kind and for the ring lets grades up to 5 through uncut; a test that
  // wants a cap lowers them itself.
  for (uint8_t& level : currentClass.weaponLevels) level = 5;
  currentClass.ringLevel = 5;
  // The button tests grade by the thresholds of no class (10 to 50).
  ResetChargeGradeThresholds();
  weapon = BagItem(5001, TItem::KindWeapon, 1);
  weapon->weaponKind = 0x1;
  ring = BagItem(6001, TItem::KindRing, 2);
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, weapon);
  GetItemManager()->SetEquipped(TItem::KindRing, 0, ring);

  // The state comes last, when the input, the event manager and the equipment it works with are in
  // place.
  Give(new THeroNeutralState(hero.get()));
}

void HeroTest::UseClass(uint32_t classBit) const {
  THeroStatus& status = Status();
  // A copy and not a reference: after ChangeClass the current record is another one, and these
  // figures are written over it. The new class thus fights with the old one's levels, and only the
  // class bit differs.
  TClassRecord figures = status.GetCurrentClass();
  const uint32_t hp = status.GetHp(), maxHp = status.GetMaxHp();
  status.ChangeClass(classBit);
  figures.classBit = classBit;
  status.GetCurrentClass() = figures;
  status.ApplyClassValues();
  // Put back after ApplyClassValues, so that a change of class leaves the hero's HP and maximum as
  // the test had them.
  status.SetMaxHp(maxHp);
  status.SetHp(hp);
}

void HeroTest::TearDown() {
  // Items, hero and scene are let go before the managers and the device. The sprites and text
  // caches follow while the device still exists, and the glyph source is cleared at the end
  // because it points at a member of this fixture.
  weapon.reset();
  ring.reset();
  hero.reset();
  scene.reset();
  ResetHeroWorld();
  TInterfaceManager::Release();
  TSoundManager::Release();
  FlushSprites();
  ReleaseTextCaches();
  device.reset();
  SetGlyphSource(nullptr);
}

void HeroTest::Frame(uint32_t word, std::initializer_list<int> keys) {
  // 0x80 is the bit that marks a key as down. It is set before the update and cleared after it, so
  // each key is down for exactly this one frame.
  for (int key : keys) SharedInput->SetKeyState(key, 0x80);
  Track(word);
  hero->Update();
  for (int key : keys) SharedInput->SetKeyState(key, 0);
}

void HeroTest::Track(uint32_t word) {
  // As the device's own update: the word before becomes the previous one.
  SharedInput->buttonHistory[1] = SharedInput->buttonHistory[0];
  // Written only after the old word has moved to index 1; the other way round both entries would
  // hold the new word and no press or release would show.
  SharedInput->buttonHistory[0] = word;
  SharedButtonTracker->Update();
}

void HeroTest::Release(uint32_t buttons, uint16_t hold, uint32_t last, bool runHero) {
  // The release is reported on the third frame after the buttons go up.
  std::vector<uint32_t> words(hold - 2, buttons);
  // A hold of 35 is 33 pressed frames and these two empty ones; the Frame at the end, with the
  // word in `last`, is the one that reports the release. Without runHero the hero sees only that
  // frame.
  words.push_back(0);
  words.push_back(0);
  for (uint32_t word : words) {
    if (runHero) {
      Frame(word);
    } else {
      Track(word);
    }
  }
  Frame(last);
}

void HeroTest::Give(TCharState* state) { hero->ChangeState(smart_ptr<TCharState>(state)); }

void HeroTest::RunUntilMotionChanges(uint32_t word) {
  const uint32_t start = Motion();
  // Gives up after 40 frames without a word, so the caller has to check the motion it expected.
  for (int i = 0; i < 40 && Motion() == start; ++i) Frame(word);
}

smart_ptr<TItem> HeroTest::BagItem(uint32_t itemId, uint32_t kind, uint32_t serial) {
  smart_ptr<TItem> item(new TItem);
  item->itemId = itemId;
  item->kind = kind;
  item->serial = serial;
  // The low 20 bits are all set so that the class doesn't stand in the way of wearing the item; a
  // test that wants a refusal raises the required level.
  item->classMask = 0xFFFFF;
  item->durability = 50;
  item->maxDurability = 100;
  GetItemManager()->FileItem(item);
  GetItemManager()->PutInBag(item);
  return item;
}

THeroStatus& HeroTest::Status() const { return *GetStatusManager()->GetHeroStatus(); }

bool HeroTest::Sounded(uint32_t id) {
  Sound::CSound8* played = GetSoundManager()->GetEffectBank().Find(id);
  return played != nullptr && played->IsPlaying();
}

void HeroTest::Hush() {
  Sound::CSoundEffectBank& bank = GetSoundManager()->GetEffectBank();
  // Runs up to 1104, the highest effect id that HeroSounds mounts; ids between that have no sound
  // are passed over.
  for (uint32_t id = 1; id <= 1104; ++id) {
    if (Sound::CSound8* s = bank.Find(id)) s->Stop(true);
  }
}

std::vector<std::string> HeroTest::Notices() const {
  const auto& waiting = GetInterfaceManager()->GetNoticeBanner().GetWaiting();
  return std::vector<std::string>(waiting.begin(), waiting.end());
}

}  // namespace hero_test
