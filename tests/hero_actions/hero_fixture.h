// The hero on a small fixture: a character with a main mesh of 135 motions
// (four frames each; motion 118 has twenty), cloth parts 0 to 7, its attack-
// input queue and pad input, wrapped as event object 0, under a current
// camera looking along +z. The pad is played through the shared tracker frame
// by frame; keys are held for one frame. A weapon and a ring are equipped
// (serials 1 and 2) and the hero's class caps every grade at 5. Notices go to
// the interface manager on the recording device, sounds to the effect bank on
// the manual sound clock (effects 1 to 30, 100, 101, 304, 404, 714 and 1104;
// the voice bank "character00.tbl" holds 200 to 210).
//
// Every test starts from the program's start values: the selected equipment
// kind, the skill and magic tables, the menu, strafe and game-over flags, the
// hero status, the item and event managers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Field/TCamera.h"
#include "Item/TItem.h"
#include "Status/THeroStatus.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"
#include "character_fixture.h"
#include "support/sound_world.h"
#include "text_fixture.h"

namespace hero_test {

using vornSDK::VTL::smart_ptr;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;

// Pad words of the tracker's watched buttons and directions.
inline constexpr uint32_t Up = 0x1, Down = 0x2, Left = 0x4, Right = 0x8;
inline constexpr uint32_t WeaponButton = 0x10, RingButton = 0x20, MenuButton = 0x40, CheckButton = 0x80;

// A field camera whose view node stands at the origin, looking at the target
// point, over an empty camera world.
smart_ptr<TCamera> CameraLookingAt(const D3DXVECTOR3& target);

class HeroTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame: the word on the device, the shared tracker, the keys held for
  // this frame, then the hero's update.
  void Frame(uint32_t word = 0, std::initializer_list<int> keys = {});
  // The tracker alone, the hero standing by.
  void Track(uint32_t word);
  // Holds the buttons so that their release is reported with `hold` frames
  // of hold (at least 3); the report comes on the last frame, whose word is
  // `last`. Only that frame runs the hero unless `runHero` says every frame.
  void Release(uint32_t buttons, uint16_t hold, uint32_t last = 0, bool runHero = false);

  void Give(TCharState* state);
  template <class State>
  State* StateAs() const {
    return dynamic_cast<State*>(hero->GetState().get());
  }
  uint32_t Motion() const { return hero->GetMainMesh()->motion; }
  uint32_t FrameNumber() const { return hero->GetMainMesh()->frame; }
  // Steps frames holding the word until the motion changes (at most 40).
  void RunUntilMotionChanges(uint32_t word = 0);

  // An item filed in the bag.
  smart_ptr<TItem> BagItem(uint32_t itemId, uint32_t kind, uint32_t serial);
  TItem& Weapon() const { return *weapon; }
  TItem& Ring() const { return *ring; }
  THeroStatus& Status() const;
  // Makes the class current with the figures of the class current now (the
  // fixture's tables hold empty classes), hit points and maximum kept.
  void UseClass(uint32_t classBit) const;

  bool Sounded(uint32_t id);
  void Hush();
  // The fixture's device serves textures from memory: the archives' pack
  // becomes one of its files.
  void ServeTexturePack(vornSDK::Utility::CFileSystemManager& archives, const std::string& pack);
  // The notices waiting in the banner, oldest first.
  std::vector<std::string> Notices() const;

  vorn_test::SoundWorld sound;
  text_test::FakeGlyphSource glyphs;
  std::unique_ptr<text_test::TextDevice> device;
  smart_ptr<CFrame> scene;
  CMesh8 mesh;
  smart_ptr<TCharacter> hero;
  smart_ptr<TItem> weapon;
  smart_ptr<TItem> ring;
};

// Start values of everything the hero's actions keep process-wide.
void ResetHeroWorld();

}  // namespace hero_test
