// The interface manager as the field loops and the menus use it: the named
// lists, their drawing, the frame's draw order, the town frame, the ally
// gauges, the minimap, the extra dungeon's clock, Setup, Reset and the sprite
// table.
#include <algorithm>
#include <map>

#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornText8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "formats/exm_writer.h"
#include "interface_fixture.h"
#include "sample_world/character_model_files.h"
#include "support/d3dx_matrices.h"
#include "support/monster_kinds.h"
#include "support/mounted_archive.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuads;
using interface_test::QueuedQuadsOf;
using vornSDK::DX8::CCamera;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CSprite;
using vornSDK::DX8::CText8;
using vornSDK::VTL::smart_ptr;
using vorn_test::Translation;

namespace {

// What a frame drew, in the order the flush drew it, and the texts as they
// were drawn, with the level they were given.
class DrawRecorder : public vornSDK::DX8::ISpriteFlushObserver {
 public:
  // Position and size are taken from the corners as if the sprite were upright. centreX is the
  // middle between two opposite corners, so it also holds for a picture that is spinning.
  struct Sprite {
    std::string texture;
    float x, y, width, height;
    uint32_t mode;
    int32_t key;
    float centreX;
  };
  struct Text {
    std::string text;
    int32_t x, y;
    uint32_t colour;
  };
  // There is a single observer slot, and the destructor empties it. Two recorders must therefore
  // not be alive at once: the second would take over from the first, and whichever ended first
  // would leave the other deaf.
  DrawRecorder() { vornSDK::DX8::SetSpriteFlushObserver(this); }
  ~DrawRecorder() override { vornSDK::DX8::SetSpriteFlushObserver(nullptr); }
  // Sprites arrive when the queue is flushed, texts already while the manager draws. A test that
  // looks at sprites has to call FlushSprites after Draw; one that looks only at texts need not.
  void OnSpriteFlushed(const CSprite& s) override {
    const auto* c = s.corners;
    sprites.push_back({s.texture.GetName(), c[0].x + 0.5f, c[0].y + 0.5f, c[1].x - c[0].x, c[2].y - c[0].y,
                       s.modeValue, s.batchKey, (c[0].x + c[3].x) / 2.0f + 0.5f});
  }
  void OnTextDrawn(const CText8& text, int32_t x, int32_t y) override {
    // The text and colour are copied now, because the text object may be given other contents
    // later.
    texts.push_back({text.GetText(), x, y, text.corners[0].diffuse});
  }
  // The level a text was drawn at, for either kind of glyph texture.
  static uint32_t LevelOf(const Text& t) {
    // With alpha glyphs the level is the top byte and the other three keep the line's colour.
    // Otherwise the level is read from the lowest byte.
    return vornSDK::DX8::IsAlphaGlyphFormat() ? t.colour >> 24 : t.colour & 0xFF;
  }
  std::vector<Sprite> sprites;
  std::vector<Text> texts;
};

// Adds to the interface world a camera at the origin, a scene to hang characters in and a mounted
// model archive for them. The camera looks along positive z, so an ally at z = 10 is in view and
// one at z = -10 is behind it.
class InterfaceManagerPartsTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    character_test::ResetCharacterWorld();
    camera.SetPerspective(0.1f, 100.0f, 60.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*vornSDK::DX8::CreateFrame("eye", Translation(0, 0, 0))));
    scene = vornSDK::DX8::CreateFrame("Scene", Translation(0, 0, 0));
    // AddAlly loads its model by this name, so the archive has to be mounted before the first ally
    // is made.
    ASSERT_TRUE(vorn_test::MountArchive(dir, {{"ally.exm", vorn_tools::WriteExm(vorn_tools::MakeClothFile(8, 2))}}));
  }
  // The characters and the scene go before the base class releases the managers and the device.
  void TearDown() override {
    character_test::ResetCharacterWorld();
    scene.reset();
    InterfaceTest::TearDown();
  }
  // A monster on the hero's side at (x, 0, z) whose marker part 3 stands one
  // unit above it, with its status.
  TCharacter& AddAlly(float x, float z, uint32_t hp, uint32_t maxHp, uint8_t rank = TCharacter::RankCharacter) {
    // The steps below link three things by the character's id: the character in the field's ally
    // map, its status in the status manager, and through the status the monster kind that names
    // the marker part. The gauge needs all of them.
    smart_ptr<vornSDK::DX8::CExtensionFrame> cloth = vornSDK::DX8::CExtensionFrame::Load("ally.exm", nullptr, "p");
    smart_ptr<TCharacter> ally = character_test::MakeCharacter(scene, D3DXVECTOR3(x, 0, z), 0.5f, rank, nullptr, cloth);
    smart_ptr<CFrame> part = ally->GetPart(3);
    part->localMatrix = Translation(0, 1, 0);
    // The local matrix was written directly, so the part has to be told that its world position is
    // out of date.
    part->SetDirty();
    // This writes to the record of kind 7, which the allies made here have in common, so a change
    // to MarkerPart reaches more than one ally.
    vorn_test::FileMonsterKind(7)->MarkerPart = 3;
    smart_ptr<TAllyStatus> status(new TAllyStatus(0, 7, 1, 0));
    status->Hp = static_cast<int32_t>(hp);
    status->MaxHp = static_cast<int32_t>(maxHp);
    GetStatusManager()->AddAllyStatus(ally->GetId(), status);
    GetFieldManager()->GetAllies()->emplace(ally->GetId(), ally);
    return *ally;
  }
  // Where the gauge of an ally at (x, 0, z) is placed on the screen.
  D3DXVECTOR2 GaugePoint(float x, float z) const { return camera.WorldToScreen(D3DXVECTOR3(x, 1.15f, z), true); }
  // Ids double as serials, so two items with different ids do not take each other's place in the
  // bag.
  static smart_ptr<TItem> ItemOfId(uint32_t id) {
    smart_ptr<TItem> item(new TItem);
    item->itemId = id;
    item->serial = id;  // the bag files its items by serial
    return item;
  }

  CCamera camera;
  smart_ptr<CFrame> scene;
  vorn_test::TempDir dir;
};

// ---- named lists --------------------------------------------------------------------

TEST_F(InterfaceManagerPartsTest, NamedListsAreMadeOnFirstRequestAndGoWithClearLists) {
  TInterfaceManager& manager = SetUpField();
  // The first request creates the list and later ones return the same object, so a pointer stays
  // good until ClearLists or a rename that replaces the list.
  TWindowList* windows = manager.GetWindowList("shop");
  TTextList* texts = manager.GetTextList("shop");
  windows->emplace_back("w", "256x32", 0, 0, 1.0f, 0, 48);
  texts->emplace_back("line", 1, 1, 1, 1, 0, 0, 0);
  EXPECT_EQ(manager.GetWindowList("shop"), windows);
  EXPECT_EQ(manager.GetTextList("shop"), texts);
  EXPECT_EQ(windows->size(), 1u);
  manager.ClearLists();
  // The Has calls must come before the Get calls: asking for a list creates it, and a check
  // afterwards would always find one.
  EXPECT_FALSE(manager.HasWindowList("shop"));
  EXPECT_FALSE(manager.HasTextList("shop"));
  EXPECT_TRUE(manager.GetWindowList("shop")->empty());
  EXPECT_TRUE(manager.GetTextList("shop")->empty());
}

// A rename moves the list object itself, so a pointer taken under the old name is still valid
// under the new one. The list that stood under the new name is destroyed, which is why no pointer
// to it is kept here.
TEST_F(InterfaceManagerPartsTest, RenamingMovesAListAndDropsTheOneUnderTheNewName) {
  TInterfaceManager& manager = SetUpField();
  TWindowList* tags = manager.GetWindowList("itemtag");
  tags->emplace_back("a", "hole", 0, 0, 1.0f, 0, 48);
  manager.GetWindowList("itemerasetag")->emplace_back("old", "hole", 0, 0, 1.0f, 0, 48);
  TTextList* lines = manager.GetTextList("itemlist");
  lines->emplace_back("x", 1, 1, 1, 1, 0, 0, 0);

  // From a name without a list: nothing changes.
  manager.RenameWindowList("absent", "itemtag");
  EXPECT_EQ(manager.GetWindowList("itemtag"), tags);
  // Two lists are left: the failed rename neither made one called "absent" nor dropped its target.
  EXPECT_EQ(manager.GetWindowListCount(), 2u);
  // Onto an existing name: that name's list goes, the old name's moves.
  manager.RenameWindowList("itemtag", "itemerasetag");
  EXPECT_FALSE(manager.HasWindowList("itemtag"));
  EXPECT_EQ(manager.GetWindowList("itemerasetag"), tags);
  EXPECT_EQ(tags->front().name, "a");
  manager.RenameTextList("itemlist", "itemeraselist");
  EXPECT_EQ(manager.GetTextList("itemeraselist"), lines);
  EXPECT_FALSE(manager.HasTextList("itemlist"));
  // Onto its own name: the list stays.
  manager.RenameTextList("itemeraselist", "itemeraselist");
  // Renaming a list to its own name is the edge case where dropping the target first would destroy
  // the list being moved.
  EXPECT_EQ(manager.GetTextList("itemeraselist"), lines);
}

// Windows and text lines differ at an alpha of exactly 0: the window is left out, while the line
// is still drawn, at level 0. A line is left out only below 0.
TEST_F(InterfaceManagerPartsTest, WindowsAndTextLinesDrawByTheirAlphaAndTextsCentreInTheirBoxes) {
  TInterfaceManager& manager = SetUpField();
  TWindowList& windows = *manager.GetWindowList("a");
  windows.emplace_back("shown", "160x32", 5, 6, 0.5f, 0, 48);
  windows.emplace_back("hidden", "256x32", 5, 6, 0.0f, 0, 48);
  TTextList& texts = *manager.GetTextList("b");
  struct Case {
    const char* text;
    float alpha;
    bool drawn;
    uint32_t level;
  };
  // The level is the alpha times 255 with the fraction cut off, held to 255 at most: 0.5 gives 127
  // and 1.5 gives 255.
  const Case cases[] = {{"zero", 0.0f, true, 0}, {"minus", -0.1f, false, 0}, {"over", 1.5f, true, 255},
                        {"half", 0.5f, true, 127}};
  for (const Case& c : cases) texts.emplace_back(c.text, 1.0f, 0.5f, 0.0f, c.alpha, 300, 400, 0);
  // 4 bytes centred in (10, 20, 100, 32).
  texts.emplace_back("abcd", 10, 20, 1.0f, 100, 32, 0);

  DrawRecorder recorder;
  manager.Draw();
  EXPECT_EQ(QueuedQuadsOf("image01.ptx/window03_160x32").size(), 1u);
  EXPECT_TRUE(QueuedQuadsOf("image01.ptx/window03_256x32").empty());
  std::map<std::string, DrawRecorder::Text> drawn;
  // The recorded texts are looked up by their wording, so each line in this test needs a different
  // one.
  for (const auto& t : recorder.texts) drawn[t.text] = t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(drawn.count(c.text), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(DrawRecorder::LevelOf(drawn[c.text]), c.level);
    EXPECT_EQ(drawn[c.text].x, 300);
    // Red 1.0, green 0.5 and blue 0 become FF, 7F and 00. Only alpha glyphs keep the colour apart
    // from the level, so the other format is not checked.
    if (vornSDK::DX8::IsAlphaGlyphFormat()) {
      EXPECT_EQ(drawn[c.text].colour & 0xFFFFFF, 0xFF7F00u);
    }
  }
  ASSERT_EQ(drawn.count("abcd"), 1u);
  // The font is 6 by 12, so four bytes are 24 wide: 10 + (100 - 24) / 2 = 48. Down the box it is
  // 20 + (32 - 12) / 2 = 30.
  EXPECT_EQ(drawn["abcd"].x, 48);
  EXPECT_EQ(drawn["abcd"].y, 30);
}

// The line drawn first changes from one frame to the next in text, length and colour. Anything
// kept from the earlier frame by drawing position, rather than by content, would show up as old
// glyphs or an old colour.
TEST_F(InterfaceManagerPartsTest, ALineThatChangesBetweenFramesDrawsItsNewTextAndColour) {
  TInterfaceManager& manager = SetUpField();
  TTextList& first = *manager.GetTextList("a");
  TTextList& second = *manager.GetTextList("b");
  first.emplace_back("いろは", 1.0f, 0.0f, 0.0f, 1.0f, 10, 10, 0);
  second.emplace_back("AB", 0.0f, 1.0f, 0.0f, 1.0f, 10, 40, 0);
  // The glyphs of the lines (the status panel's figure stands lower).
  auto lineGlyphs = [&] {
    std::vector<interface_test::Quad> glyphs = QueuedQuadsOf(FontTexture());
    // The lines stand at y 10 and 40, so the limit of 60 keeps them and drops the other glyphs of
    // the same cache texture.
    std::erase_if(glyphs, [](const interface_test::Quad& q) { return q.y > 60.0f; });
    return glyphs;
  };
  manager.Draw();
  // Three kana and two letters. The kana take two bytes each in the game's text but are one glyph.
  EXPECT_EQ(lineGlyphs().size(), 5u);
  // The first frame's glyphs must leave the queue, or the count after the second draw would
  // include them.
  vornSDK::DX8::FlushSprites();

  // The second list's line is now the first drawn, longer and white.
  first.clear();
  second.front().text = "ロングソード";
  // The line was pure green, so raising red and blue makes it white.
  second.front().red = second.front().blue = 1.0f;
  DrawRecorder recorder;
  manager.Draw();
  ASSERT_FALSE(recorder.texts.empty());
  EXPECT_EQ(recorder.texts[0].text, "ロングソード");
  const std::vector<interface_test::Quad> glyphs = lineGlyphs();
  ASSERT_EQ(glyphs.size(), 6u);
  for (const auto& glyph : glyphs) {
    EXPECT_EQ(glyph.y, glyphs[0].y);
    if (vornSDK::DX8::IsAlphaGlyphFormat()) EXPECT_EQ(glyph.color, 0xFFFFFFFFu);
  }
}

// ---- the frame --------------------------------------------------------------------------

// A minimap marker that shows where its fixed draw came in the frame.
class QueuingMarker : public TTownMapMarker {
 public:
  // The minimap as such leaves no picture that the order test could look for, so this marker
  // queues one of its own.
  QueuingMarker() : TTownMapMarker(16, 16, "") {}
  void DrawFixed(int32_t cx, int32_t cy, int32_t w, int32_t h, float scale, uint8_t opacity, bool all) override {
    // The call goes to TMapMarker, past the town marker's own version, and keeps the draw record
    // up to date. The sprite drawn next covers x 40 to 240 and y 10 to 210, which is the minimap's
    // area of 200 by 200 around (140, 110).
    TMapMarker::DrawFixed(cx, cy, w, h, scale, opacity, all);
    GetInterfaceManager()->GetSprite("hole")->Draw(40, 10, 200, 200, nullptr, true);
  }
};

// Everything a frame can show is switched on at once, then the flushed sprites are sorted into the
// twelve steps by texture. A new step in the manager's draw needs a picture of its own in the
// classification below and something here that makes it appear.
TEST_F(InterfaceManagerPartsTest, ADungeonFrameDrawsItsTwelveStepsInOrder) {
  // The marker has to be replaced before SetUpField, which hands the fixture's current one to the
  // manager.
  marker = smart_ptr<TMapMarker>(new QueuingMarker);
  TInterfaceManager& manager = SetUpField(&camera);
  AddAlly(0, 10, 30, 60);
  manager.GetWindowList("w")->emplace_back("w", "m96x32", 0, 300, 1.0f, 0, 48);
  manager.GetTextList("t")->emplace_back("list", 1, 1, 1, 1.0f, 20, 400, 0);
  manager.menuActive = true;
  // The arrows stand 40 pixels apart so that each can be told by its place, since several share a
  // texture. The arrow with index 5 starts at 300, its centre is near 308, and (308 - 100) / 40
  // cuts to 5. The middle of the 32-pixel point and the two-pixel swing stay well inside one such
  // slot.
  for (size_t a = 0; a < TInterfaceManager::ArrowCount; ++a) {
    manager.arrowMarkers[a].opacity = 1.0f;
    manager.arrowMarkers[a].SetPosition(static_cast<int32_t>(100 + 40 * a), 440);
  }
  manager.ShowTarget(5);
  manager.GetTargetLabel().SetInfo({"target", 2, 10, 20});
  manager.AddDamagePopup(7, 0, 0, 10);
  manager.ShowDamage(12, 3, 0);
  GetStatusManager()->GetHeroStatus()->EnterExtraClass();
  GetFieldManager()->SetTimeLeft(8400);
  manager.fadeLevel = 0.5f;
  manager.ShowNotice("notice", true);
  // The updates let the parts that run on a timer come into view before the one frame that is
  // recorded.
  for (int i = 0; i < 12; ++i) manager.Update();

  DrawRecorder recorder;
  manager.Draw();
  vornSDK::DX8::FlushSprites();
  // Each step by a picture only it draws.
  auto stepOf = [&](const DrawRecorder::Sprite& s) -> int {
    const std::string& t = s.texture;
    // The bar picture is shared with the status panel, which draws it with additive blending. Only
    // the alpha-blended one belongs to an ally's gauge.
    if (t == "image00.ptx/gauge02" || (t == "image00.ptx/chargeBar00" && s.mode == vornSDK::DX8::SpriteModeAlpha)) {
      return 1;
    }
    if (t == "image00.ptx/hole00") return 2;
    if (t == "image01.ptx/window01_96x32") return 3;
    // Many parts write with the same glyph texture, so the list's line is picked out by its height
    // on the screen: it was placed at y 400.
    if (t == FontTexture() && s.y >= 395 && s.y < 420) return 4;
    if (t == "image00.ptx/point00") return 5;
    if (t.rfind("image00.ptx/cursor00_", 0) == 0 || t == "image00.ptx/point01") return 6;
    if (t == "image00.ptx/gauge01" || t.rfind("image00.ptx/string00_", 0) == 0) return 7;
    if (t.rfind("image00.ptx/gauge00", 0) == 0 || t.rfind("image00.ptx/crystal00", 0) == 0) return 8;
    if (t == "image00.ptx/string01_hit") return 9;
    if (t.rfind("image00.ptx/string04_", 0) == 0) return 10;
    // The fade has no texture and spans the width of the screen.
    if (t.empty() && s.width == 640.0f) return 11;
    if (t == "image01.ptx/window03_256x32") return 12;
    // Sprites that do not identify a single step are left out of the order check.
    return 0;
  };
  // The flush draws batch by batch (the cursor has a batch of its own), each
  // in the order it was queued.
  std::map<int32_t, std::vector<int>> stepsByBatch;
  std::vector<int> steps;
  std::vector<std::string> arrows;
  for (const auto& s : recorder.sprites) {
    const int step = stepOf(s);
    if (step == 0) continue;
    steps.push_back(step);
    // A sprite's key decides its batch, and batches are flushed one after another. The flushed
    // order is thus the queued order only within one key, and comparing steps across keys would
    // fail for a correct frame.
    stepsByBatch[s.key].push_back(step);
    // Arrow a stands 40 a pixels right of 100 (swinging or spinning within that).
    if (step == 6) arrows.push_back(s.texture.substr(12) + "@" + std::to_string(static_cast<int>((s.centreX - 100) / 40)));
  }
  // Sorted allows repeats, so a step may draw several sprites, but a later step may not come
  // before an earlier one in its batch.
  for (const auto& [key, inBatch] : stepsByBatch) EXPECT_TRUE(std::is_sorted(inBatch.begin(), inBatch.end())) << key;
  // A step that drew nothing would pass the order check unnoticed, so each one has to appear at
  // least once.
  for (int step = 1; step <= 12; ++step) {
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << "step " << step << " drew nothing";
  }
  // Left, right, second left, second right, up, down, point (by arrow index).
  const std::vector<std::string> expected = {"cursor00_left@0", "cursor00_right@1", "cursor00_left@5",
                                             "cursor00_right@6", "cursor00_up@2",   "cursor00_down@3",
                                             "point01@4"};
  EXPECT_EQ(arrows, expected);
}

// The same parts are filled as in the dungeon frame, but the field kind is switched to the town
// before any update. The popup must still have age 0 after twelve updates: it is neither drawn nor
// aged there, so its time does not run out unseen.
TEST_F(InterfaceManagerPartsTest, ATownFrameShowsNoGaugesPopupsLabelFiguresOrClockAndAgesNoPopup) {
  TInterfaceManager& manager = SetUpField(&camera);
  AddAlly(0, 10, 30, 60);
  manager.ShowTarget(5);
  manager.AddDamagePopup(7, 0, 0, 10);
  manager.ShowDamage(12, 3, 0);
  GetStatusManager()->GetHeroStatus()->EnterExtraClass();
  GetFieldManager()->SetTimeLeft(8400);
  FieldKind = 1;
  for (int i = 0; i < 12; ++i) manager.Update();
  EXPECT_EQ(manager.GetPopups().front()->GetAge(), 0u);
  manager.Draw();
  for (const auto& q : QueuedQuads()) {
    EXPECT_NE(q.texture, "image00.ptx/gauge02");
    EXPECT_NE(q.texture, "image00.ptx/gauge01");
    // The prefix covers the string00, string01 and string04 pictures together: figures, hit text
    // and clock.
    EXPECT_EQ(q.texture.rfind("image00.ptx/string0", 0), std::string::npos) << q.texture;
  }
  // The status panel is drawn in the town too.
  EXPECT_FALSE(QueuedQuadsOf("image00.ptx/gauge00").empty());
}

// The time left is counted in frames, 40 to the second, and fractions of a second are dropped.
// 8400 frames are 210 seconds, shown as 3:30, and 399 frames are 9.975 seconds, shown as 0:09.
TEST_F(InterfaceManagerPartsTest, TheExtraClockShowsMinutesAndSecondsLeft) {
  TInterfaceManager& manager = SetUpField(&camera);
  GetStatusManager()->GetHeroStatus()->EnterExtraClass();
  struct Case {
    uint32_t frames;
    const char* digits[4];
  };
  // Twelve minutes do not fit a single minute digit, so the clock stays at 9:59 rather than
  // showing a wrong or missing picture.
  for (const Case& c : {Case{8400, {"string04_3", "string04_colon", "string04_3", "string04_0"}},
                        Case{399, {"string04_0", "string04_colon", "string04_0", "string04_9"}},
                        // Beyond the one minute digit (a script's long run): the most it shows.
                        Case{40 * 60 * 12, {"string04_9", "string04_colon", "string04_5", "string04_9"}}}) {
    SCOPED_TRACE(c.frames);
    GetFieldManager()->SetTimeLeft(c.frames);
    ClearQueue();
    manager.Draw();
    std::vector<interface_test::Quad> clock;
    for (const auto& q : QueuedQuads()) {
      if (q.texture.rfind("image00.ptx/string04_", 0) == 0) clock.push_back(q);
    }
    ASSERT_EQ(clock.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(clock[i].texture, std::string("image00.ptx/") + c.digits[i]);
      // Four pictures of 16 pixels from x 288 reach to 352, which centres the clock on a screen
      // 640 wide.
      EXPECT_EQ(clock[i].x, 288.0f + 16.0f * i);
      EXPECT_EQ(clock[i].y, 82.0f);
      EXPECT_EQ(clock[i].width, 16.0f);
    }
  }
  // Outside the extra class no clock.
  GetStatusManager()->GetHeroStatus()->ChangeClass(GetStatusManager()->GetHeroStatus()->GetCurrentClassBit());
  // The last clock is still queued and would be mistaken for a new one.
  ClearQueue();
  manager.Draw();
  EXPECT_TRUE(QueuedQuadsOf("image00.ptx/string04_colon").empty());
}

// The plate and the bar are both placed from one screen point, the projected spot above the ally's
// marker part. The checks pair plate i and bar i with case i, so they also rely on the gauges
// being drawn in the order in which the allies were added.
TEST_F(InterfaceManagerPartsTest, AllyGaugesShowTheHitPointsOverTheMarkerPart) {
  TInterfaceManager& manager = SetUpField(&camera);
  struct Case {
    float x;
    uint32_t hp, maxHp;
    float width;
  };
  // A full bar is 49 pixels wide. At no hit points the bar is still queued, with width 0, and a
  // maximum of 0 gives the same width instead of a division by zero.
  const Case cases[] = {{-1, 60, 60, 49.0f}, {0, 0, 60, 0.0f}, {1, 0, 0, 0.0f}};
  for (const Case& c : cases) AddAlly(c.x, 10, c.hp, c.maxHp);
  // Out of body collision: no gauge; behind the camera: none either.
  AddAlly(2, 10, 60, 60, 0);
  // A point behind the camera can still project to screen coordinates, so it has to be ruled out
  // explicitly or a gauge would appear for an ally that is out of sight.
  AddAlly(0, -10, 60, 60);
  manager.Draw();
  const auto plates = QueuedQuadsOf("image00.ptx/gauge02");
  // The status panel's weapon bar shares the picture, added.
  std::vector<interface_test::Quad> bars;
  for (const auto& q : QueuedQuadsOf("image00.ptx/chargeBar00")) {
    if (q.mode == vornSDK::DX8::SpriteModeAlpha) bars.push_back(q);
  }
  ASSERT_EQ(plates.size(), 3u);
  ASSERT_EQ(bars.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The marker part stands at height 1 and the gauge 0.15 above it, which gives the 1.15 used in
    // GaugePoint.
    const D3DXVECTOR2 at = GaugePoint(cases[i].x, 10);
    // The plate of 64 pixels is centred on the point and begins 24 above it. The bar sits 8 pixels
    // in and 3 down from the plate's corner.
    EXPECT_FLOAT_EQ(plates[i].x, at.x - 32.0f);
    EXPECT_FLOAT_EQ(plates[i].y, at.y - 24.0f);
    EXPECT_EQ(plates[i].width, 64.0f);
    EXPECT_FLOAT_EQ(bars[i].x, at.x - 24.0f);
    EXPECT_FLOAT_EQ(bars[i].y, at.y - 21.0f);
    EXPECT_FLOAT_EQ(bars[i].width, cases[i].width);
    EXPECT_EQ(bars[i].height, 2.0f);
  }
  // At full hit points the bar shows its texture up to the right edge.
  EXPECT_FLOAT_EQ(bars[0].u1, 1.0f);
}

// Both lookups a gauge depends on raise when they find nothing. The part is tried first because
// its number is reached through the status, which the second half removes; the failed draw leaves
// the manager fit to draw again.
TEST_F(InterfaceManagerPartsTest, AnAllyWithoutAStatusOrMarkerPartRaisesNull) {
  TInterfaceManager& manager = SetUpField(&camera);
  TCharacter& ally = AddAlly(0, 10, 1, 1);
  GetStatusManager()->GetAllyStatus(ally.GetId())->MonsterData->MarkerPart = 99;
  EXPECT_THROW(manager.Draw(), vornSDK::Common::CNullPointerException);
  GetStatusManager()->RemoveStatus(ally.GetId());
  EXPECT_THROW(manager.Draw(), vornSDK::Common::CNullPointerException);
}

// Item 9999 outweighs 9998 when both are carried, and a smaller scale stands for the better map
// item. In the town the items do not count and the scale stays at 0.5.
TEST_F(InterfaceManagerPartsTest, TheMinimapScaleFollowsTheMapItemsInTheDungeonOnly) {
  TInterfaceManager& manager = SetUpField(&camera);
  struct Case {
    uint32_t fieldKind;
    std::vector<uint32_t> carried;
    float scale;
  };
  const Case cases[] = {{0, {9999, 9998}, 0.25f}, {0, {9998}, 0.35f}, {0, {}, 0.5f}, {1, {9999}, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Each case starts with an empty bag, or the items of the case before would still decide the
    // scale.
    InstallEmptyItemManager();
    for (uint32_t id : c.carried) GetItemManager()->PutInBag(ItemOfId(id));
    FieldKind = c.fieldKind;
    const uint32_t before = marker->GetDrawCount();
    manager.Draw();
    // The recorded draw is worth reading only if this frame made one; otherwise the values would
    // be those of the previous case.
    ASSERT_EQ(marker->GetDrawCount(), before + 1);
    const TMinimapDraw& draw = marker->GetLastDraw();
    EXPECT_EQ(draw.scale, c.scale);
    EXPECT_FALSE(draw.rotating);
    EXPECT_EQ(draw.centreX, 140);
    EXPECT_EQ(draw.centreY, 110);
    EXPECT_EQ(draw.width, 200);
    EXPECT_EQ(draw.height, 200);
    EXPECT_EQ(draw.opacity, 128);
    EXPECT_FALSE(draw.showUnvisited);
  }
  // Mode 1 turns the map with the view, mode 0 draws it fixed and mode 2 switches it off.
  MinimapMode = 1;
  manager.Draw();
  EXPECT_TRUE(marker->GetLastDraw().rotating);
}

// Each case has just one reason against the minimap while the other two conditions allow it, so
// all three must be tested on their own by the manager.
TEST_F(InterfaceManagerPartsTest, NoMinimapWhenOffWhileAnEventRunsOrWithoutTheMap) {
  TInterfaceManager& manager = SetUpField(&camera);
  struct Case {
    uint8_t mode;
    bool busy;
    uint8_t mapAllowed;
  };
  for (const Case& c : {Case{2, false, 1}, Case{0, true, 1}, Case{1, false, 0}}) {
    MinimapMode = c.mode;
    // Releasing the manager ends the event begun by an earlier case, which would otherwise hide
    // the minimap in the later ones as well.
    ReleaseEventManager();
    if (c.busy) GetEventManager()->BeginEvent();
    MapAllowedFlag = c.mapAllowed;
    manager.Draw();
  }
  EXPECT_EQ(marker->GetDrawCount(), 0u);
  // Without a marker the draw goes on without a minimap; the update raises.
  MinimapMode = 0;
  ReleaseEventManager();
  MapAllowedFlag = 1;
  // Draw and Update treat a missing marker differently: drawing skips the minimap, but updating
  // raises. A field must therefore hand over a marker before its loop calls Update.
  manager.Setup(&camera, smart_ptr<TMapMarker>());
  EXPECT_NO_THROW(manager.Draw());
  EXPECT_THROW(manager.Update(), vornSDK::Common::CNullPointerException);
}

// The marker advances once for each update of the manager, so its animation keeps the pace of the
// frame.
TEST_F(InterfaceManagerPartsTest, UpdateStepsTheMarkerOnce) {
  TInterfaceManager& manager = SetUpField(&camera);
  manager.Update();
  manager.Update();
  EXPECT_EQ(marker->GetUpdateCount(), 2u);
}

// ---- life --------------------------------------------------------------------------------

TEST_F(InterfaceManagerPartsTest, SetupDropsTheFieldsPartsAndKeepsTheMenusParts) {
  // Setup is called when a field begins. What belongs to the old field goes: notices, damage
  // figures, popups, the target label and the named lists. What the menus and the screen fade own
  // stays, and so does the sprite table.
  TInterfaceManager& manager = SetUpField(&camera);
  manager.ShowNotice("one", true);
  manager.ShowNotice("two", true);
  manager.UpdateNotice();
  manager.ShowDamage(5, 1, 0);
  manager.AddDamagePopup(3, 0, 0, 10);
  manager.ShowTarget(2);
  manager.GetWindowList("w")->emplace_back("w", "hole", 0, 0, 1.0f, 0, 48);
  manager.GetTextList("t");
  manager.fadeLevel = 0.25f;
  manager.menuActive = true;
  manager.menuCursor.MoveTo(100, 200);
  manager.arrowMarkers[TInterfaceManager::PointArrow].opacity = 0.5f;
  manager.statusPanel.y = -128.0f;
  // This name is not in the table yet, so the request adds it. The pointer must still be the same
  // after Setup, because callers may hold on to sprites across fields.
  CSprite* icon = manager.GetSprite("extra_picture_name");
  const size_t spriteCount = manager.GetSprites().size();

  CCamera other;
  smart_ptr<TMapMarker> next(new TTownMapMarker(16, 16, ""));
  manager.Setup(&other, next);
  EXPECT_EQ(manager.GetCamera(), &other);
  EXPECT_EQ(manager.minimapMarker.get(), next.get());
  // Only the test's own reference is left, so the manager and its parts hold no copy of the old
  // marker.
  EXPECT_EQ(marker.use_count(), 1);  // the old marker is let go
  EXPECT_FALSE(manager.GetNoticeBanner().IsVisible());
  EXPECT_EQ(manager.GetNoticeBanner().GetWaitingCount(), 0u);
  EXPECT_TRUE(manager.GetDamageDisplay().GetQueue().empty());
  EXPECT_FALSE(manager.GetDamageDisplay().IsBusy());
  EXPECT_TRUE(manager.GetPopups().empty());
  EXPECT_FALSE(manager.GetTargetLabel().IsVisible());
  EXPECT_EQ(manager.GetWindowListCount(), 0u);
  EXPECT_EQ(manager.GetTextListCount(), 0u);
  EXPECT_EQ(manager.fadeLevel, 0.25f);
  EXPECT_TRUE(manager.menuActive);
  // The end of the x move is compared, not the position: without an update the cursor has not yet
  // left its start.
  EXPECT_EQ(manager.menuCursor.GetXMove().end, 100.0f);
  EXPECT_EQ(manager.arrowMarkers[TInterfaceManager::PointArrow].opacity, 0.5f);
  EXPECT_EQ(manager.statusPanel.y, -128.0f);
  EXPECT_EQ(manager.GetSprites().size(), spriteCount);
  EXPECT_EQ(manager.GetSprite("extra_picture_name"), icon);
}

TEST_F(InterfaceManagerPartsTest, ResetBuildsAFreshManagerThatKeepsNothing) {
  TInterfaceManager& old = SetUpField(&camera);
  old.ShowNotice("kept?", true);
  old.GetWindowList("w");
  old.AddDamagePopup(3, 0, 0, 10);
  old.fadeLevel = 1.0f;
  old.menuActive = true;
  old.GetSprite("extra_picture_name");
  // The reference `old` is dead from here on, and so are the list and sprite pointers taken from
  // that manager; the manager has to be fetched again.
  TInterfaceManager::Reset();
  TInterfaceManager& fresh = *GetInterfaceManager();
  EXPECT_EQ(fresh.GetNoticeBanner().GetWaitingCount(), 0u);
  EXPECT_EQ(fresh.GetWindowListCount(), 0u);
  EXPECT_TRUE(fresh.GetPopups().empty());
  EXPECT_EQ(fresh.fadeLevel, 0.0f);
  EXPECT_FALSE(fresh.menuActive);
  // A fresh manager has neither marker nor camera until Setup is called, unlike one that has only
  // been set up anew.
  EXPECT_FALSE(fresh.minimapMarker);
  EXPECT_EQ(fresh.GetCamera(), nullptr);
  EXPECT_FALSE(fresh.HasSprite("extra_picture_name"));
  EXPECT_EQ(marker.use_count(), 1);
}

// The 51 entries are 23 frame pictures, 24 icons and 4 plain colours. A sprite added to the
// constructor has to be added here and to the count, also in the missing-pack test below.
TEST_F(InterfaceManagerPartsTest, TheSpriteTableHoldsItsFiftyOneNamesAtConstruction) {
  const char* frames[] = {"MessageWindow", "m96x32",  "m160x32", "0relief_left", "0relief_right",
                          "hole",          "hole_void00", "hole_icon00_skil", "hole_icon00_mag",
                          "hole_icon00_by", "256x256", "256x192", "256x32", "192x96", "192x192", "160x32",
                          "128x32",        "gauge01", "gauge02", "chargeBar00", "cursorleft", "cursorright",
                          "graphbar"};
  const char* icons[] = {"item",    "important", "skill",   "magic",   "buildup", "wepon1",  "wepon2",  "wepon4",
                         "wepon8",  "wepon16",   "wepon32", "wepon64", "wepon128", "wepon256", "ring",  "guard1",
                         "guard2",  "guard3",    "guard4",  "guard5",  "guard6",  "guard7",  "guard8",  "equ"};
  struct Colour {
    const char* name;
    uint32_t argb;
  };
  const Colour colours[] = {{"green", 0xFF00FF00}, {"blue", 0xFF0000FF}, {"red", 0xFFFF0000}, {"black", 0xFF000000}};
  TInterfaceManager& manager = *GetInterfaceManager();
  EXPECT_EQ(manager.GetSprites().size(), 51u);
  for (const char* name : frames) {
    ASSERT_TRUE(manager.HasSprite(name)) << name;
    // Frames have batch key 0 and icons 1, which keeps an icon apart from the window picture it is
    // laid over. Reading with at() matters: it raises for an unknown name, where a request through
    // GetSprite would add one.
    EXPECT_EQ(manager.GetSprites().at(name).batchKey, 0) << name;
    EXPECT_NE(manager.GetSprites().at(name).texture.GetTexture(), nullptr) << name;
  }
  for (const char* name : icons) {
    ASSERT_TRUE(manager.HasSprite(name)) << name;
    EXPECT_EQ(manager.GetSprites().at(name).batchKey, 1) << name;
    EXPECT_EQ(manager.GetSprites().at(name).texture.GetName().rfind("icon.ptx/", 0), 0u) << name;
  }
  for (const Colour& c : colours) {
    const CSprite& sprite = manager.GetSprites().at(c.name);
    // The colours are sprites without a texture, so the four corner colours alone decide what is
    // seen.
    EXPECT_EQ(sprite.texture.GetTexture(), nullptr) << c.name;
    for (const auto& corner : sprite.corners) EXPECT_EQ(corner.diffuse, c.argb) << c.name;
  }
  for (const auto& [name, sprite] : manager.GetSprites()) EXPECT_EQ(sprite.modeValue, vornSDK::DX8::SpriteModeAlpha);
}

TEST_F(InterfaceManagerPartsTest, ASpriteWhosePackIsMissingRaisesAndAddsNothing) {
  // The manager has to exist before the pack is taken away, since its constructor loads pictures
  // from that pack.
  TInterfaceManager& manager = *GetInterfaceManager();
  const vorn_tools::Bytes pack = device->files.at("image00.ptx");
  device->files.erase("image00.ptx");
  EXPECT_THROW(manager.GetSprite("not_loaded_yet"), vornSDK::Common::CException);
  // The failed request must leave no half-made entry behind, or the next request for the name
  // would return a sprite without its picture instead of raising.
  EXPECT_FALSE(manager.HasSprite("not_loaded_yet"));
  EXPECT_EQ(manager.GetSprites().size(), 51u);
  device->files["image00.ptx"] = pack;
}

}  // namespace
