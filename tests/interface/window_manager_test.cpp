// Menu windows and the interface manager's sprite table.
#include "Common/vornException.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuWindow.h"
#include "Sound/TSoundManager.h"
#include "interface_fixture.h"
#include "support/log_in_temp_dir.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuads;
using interface_test::QueuedQuadsOf;

namespace {

class MenuWindowTest : public InterfaceTest {};

// Each round starts effect 4 first, so that a bank whose current effect is 9 afterwards proves the
// window's own sound took its place.
TEST_F(MenuWindowTest, OnlyTheSevenWindowFramesSoundAsTheyArrive) {
  struct Case {
    const char* sizeName;
    bool sounds;
  };
  // The size names are matched whole: m96x32 also reads as a width and height but stays silent, as
  // do the plain sprites and MessageWindow.
  const Case cases[] = {{"256x256", true}, {"256x192", true}, {"256x32", true},  {"192x96", true},
                        {"192x192", true}, {"160x32", true},  {"128x32", true},  {"m96x32", false},
                        {"hole", false},   {"green", false},  {"MessageWindow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeName);
    GetSoundManager()->PlaySe(4, 0, false, true);
    Hush();
    TMenuWindow window("w", c.sizeName, 10, 20, 1.0f, 0, 48);
    // The flag is settled by the constructor from the size name, before OnArrive is called, so a
    // change to the name table shows up here first.
    EXPECT_EQ(window.soundFlag, c.sounds);
    window.OnArrive();
    EXPECT_EQ(Sounded(TMenuWindow::ArriveSe), c.sounds);
    // The window sound stops the effect that was playing.
    if (c.sounds) {
      EXPECT_EQ(GetSoundManager()->GetEffectBank().GetCurrent(), 9);
    }
  }
}

// Alpha is held between 0 and 1 and then scaled to a byte with the fraction cut off: 0.5 gives
// 127.5 and so 127, while 1.5 gives 255. At 0 or below nothing is queued at all, rather than a
// fully transparent quad.
TEST_F(MenuWindowTest, AlphaIsClampedAndAWindowAtZeroIsNotDrawn) {
  struct Case {
    float alpha;
    bool drawn;
    uint32_t level;
  };
  for (const Case& c : {Case{1.5f, true, 255}, Case{1.0f, true, 255}, Case{0.5f, true, 127}, Case{0.0f, false, 0},
                        Case{-0.2f, false, 0}}) {
    SCOPED_TRACE(c.alpha);
    // The queue carries over from one round to the next, so it is emptied here to make the count
    // below that of this window alone.
    ClearQueue();
    TMenuWindow window("w", "256x32", 10, 20, c.alpha, 0, 48);
    window.Draw();
    const auto quads = QueuedQuads();
    ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
    // With nothing queued there is no quads[0] to read, so the undrawn cases end here.
    if (!c.drawn) continue;
    EXPECT_EQ(quads[0].texture, "image01.ptx/window03_256x32");
    EXPECT_EQ(quads[0].x, 10.0f);
    EXPECT_EQ(quads[0].width, 256.0f);
    EXPECT_EQ(quads[0].height, 32.0f);
    // The alpha sits in the top byte of the packed colour.
    EXPECT_EQ(quads[0].color >> 24, c.level);
  }
}

// This constructor takes a width and height after the alpha instead of a separate size name, and
// leaves the window's name empty. The quad has no texture and takes its colour from the vertices:
// 0xFF00FF00 is full alpha, no red, full green, no blue.
TEST_F(MenuWindowTest, AGreenRecordOfAGivenSizeIsAnOpaqueGreenBar) {
  TMenuWindow bar("green", 100, 200, 1.0f, 96, 8, 0, 48);
  EXPECT_TRUE(bar.name.empty());
  bar.Draw();
  const auto quads = QueuedQuads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, "");
  EXPECT_EQ(quads[0].width, 96.0f);
  EXPECT_EQ(quads[0].height, 8.0f);
  EXPECT_EQ(quads[0].color, 0xFF00FF00u);
}

// Both windows point at one sprite, so the alpha has to be written to it at every Draw. Were it
// set in the constructor alone, b's 0.2 would overwrite a's 1.0 and both quads would come out at
// 51 (0.2 * 255) instead of 255 and 51.
TEST_F(MenuWindowTest, RecordsOfOneSizeNameShareASpriteAndSetItsAlphaEachDraw) {
  TMenuWindow a("a", "160x32", 0, 0, 1.0f, 0, 48);
  TMenuWindow b("b", "160x32", 0, 40, 0.2f, 0, 48);
  EXPECT_EQ(a.frame, b.frame);
  a.Draw();
  b.Draw();
  const auto quads = QueuedQuadsOf("image01.ptx/window03_160x32");
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].color >> 24, 255u);
  EXPECT_EQ(quads[1].color >> 24, 51u);
}

class InterfaceManagerTest : public InterfaceTest {};

// A short name either maps to a picture in one of the packs or, like point01, is looked up under
// its own name in image00.ptx. In these cases the batch key is 1 for pictures from icon.ptx and 0
// for the rest, including the textureless black.
TEST_F(InterfaceManagerTest, SpritesByShortNameAndTheRuleForNamesNotInTheTable) {
  TInterfaceManager& manager = *GetInterfaceManager();
  struct Case {
    const char* name;
    const char* texture;
    int32_t key;
  };
  const Case cases[] = {{"MessageWindow", "image01.ptx/window00_480x128", 0}, {"256x32", "image01.ptx/window03_256x32", 0},
                        {"buildup", "icon.ptx/i_itm1", 1},                   {"wepon256", "icon.ptx/i_wep8", 1},
                        {"guard5", "icon.ptx/i_glv0", 1},                    {"cursorright", "image00.ptx/cursor00_right", 0},
                        {"point01", "image00.ptx/point01", 0},               {"black", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornSDK::DX8::CSprite* sprite = manager.GetSprite(c.name);
    EXPECT_EQ(sprite->texture.GetName(), c.texture);
    EXPECT_EQ(sprite->batchKey, c.key);
    EXPECT_EQ(sprite->modeValue, vornSDK::DX8::SpriteModeAlpha);
    // A second lookup has to give the same pointer, because windows keep the sprite and are
    // compared by it.
    EXPECT_EQ(manager.GetSprite(c.name), sprite);
  }
  EXPECT_EQ(manager.GetSprite("black")->corners[0].diffuse, 0xFF000000u);
}

// A failed lookup is not an error for the caller: the name still gets an entry, whose texture is
// null, and the log line naming picture and pack is the trace it leaves.
TEST_F(InterfaceManagerTest, ANameNotInThePackIsLoggedAndKeptWithoutPicture) {
  TInterfaceManager& manager = *GetInterfaceManager();
  vornSDK::DX8::CSprite* missing = manager.GetSprite("no_such_picture");
  EXPECT_TRUE(manager.HasSprite("no_such_picture"));
  EXPECT_EQ(missing->texture.GetTexture(), nullptr);
  EXPECT_NE(vorn_test::ReadLog().find("NotFound no_such_picture in image00.ptx"), std::string::npos);
}

// Unlike a missing picture, a missing pack throws. The failed build must leave no half-made
// manager behind, or the last call would hand that out instead of building again.
TEST_F(InterfaceManagerTest, AMissingPackFailsTheBuildNamingItAndTheNextCallTriesAgain) {
  // The manager is built on demand and then kept, so without this release the call below would
  // return the existing one and not touch the packs.
  TInterfaceManager::Release();
  // A copy, taken before the erase, since the entry is put back for the second attempt.
  const vorn_tools::Bytes icons = device->files.at("icon.ptx");
  device->files.erase("icon.ptx");
  try {
    GetInterfaceManager();
    ADD_FAILURE() << "built without icon.ptx";
  } catch (const vornSDK::Common::CException& e) {
    EXPECT_NE(std::string(e.what()).find("NotFound icon.ptx"), std::string::npos) << e.what();
  }
  device->files["icon.ptx"] = icons;
  EXPECT_NE(GetInterfaceManager(), nullptr);
}

// Every part is switched on before the frame is drawn, and each is then recognised by its texture
// name among the queued quads.
TEST_F(InterfaceManagerTest, OneFrameDrawsTheArrowsPanelLabelFiguresAndBanner) {
  TInterfaceManager& manager = SetUpField();
  for (auto& arrow : manager.arrowMarkers) arrow.opacity = 1.0f;
  manager.menuActive = true;
  manager.ShowNotice("notice", true);
  manager.ShowDamage(12, 3, 0);
  manager.ShowTarget(4);
  manager.fadeLevel = 1.0f;
  // The notice, figures and target react to Update, so a run of frames passes before the one that
  // is looked at.
  for (int i = 0; i < 25; ++i) manager.Update();
  ClearQueue();
  manager.Draw();
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/point00").size(), 2u);
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/cursor00_left").size(), 2u);
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/point01").size(), 1u);
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/gauge01").size(), 1u);
  EXPECT_EQ(QueuedQuadsOf("image01.ptx/window03_256x32").size(), 1u);
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/string01_damage").size(), 1u);
  // Plain coloured quads have an empty texture name. The fade is the last of them, as it has to
  // cover what was queued before it, and spans 640 in opaque black.
  const auto fade = QueuedQuadsOf("");
  ASSERT_FALSE(fade.empty());
  EXPECT_EQ(fade.back().width, 640.0f);
  EXPECT_EQ(fade.back().color, 0xFF000000u);
}

}  // namespace
