// The resource table: dialogs as templates of the user layer, icons by id and
// by the handle LoadIconA gives for them.
#include <platform/resources.h>

#include "scenario.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;

TEST(ResourcesTest, IconsAreFoundByIdAndByTheirLoadIconHandle) {
  platform::RegisterResources(kScenarioResources);
  const platform::IconImage image = platform::FindIconImage(kScenarioIcon);
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 32);
  ASSERT_EQ(image.rgba.size(), 32u * 32u * 4u);
  const uint8_t* corner = &image.rgba[0];
  // Pixels lie row by row at four bytes each, so pixel (16, 16) starts at (16 * 32 + 16) * 4 =
  // 2112.
  const uint8_t* middle = &image.rgba[(16 * 32 + 16) * 4];
  EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Palette entries are written as 0xAARRGGBB but the image is in R, G, B, A order: 0xFF2050C0
  // comes out as 20 50 C0 FF.
  EXPECT_EQ(std::vector<uint8_t>(middle, middle + 4), (std::vector<uint8_t>{0x20, 0x50, 0xC0, 0xFF}));
  EXPECT_EQ(platform::IconIdOf(LoadIconA(nullptr, MAKEINTRESOURCEA(kScenarioIcon))), kScenarioIcon);
  // An id that was not registered maps to 0 through its handle, and looking it up directly gives
  // an image without pixels.
  EXPECT_EQ(platform::IconIdOf(LoadIconA(nullptr, MAKEINTRESOURCEA(555))), 0);
  EXPECT_TRUE(platform::FindIconImage(555).rgba.empty());
}

TEST(ResourcesTest, DamagedIconsGiveNoImage) {
  static constexpr uint32_t palette[] = {0xFF000000};
  // The palette has one entry, so index 1 in the third pixel points past its end.
  static constexpr uint8_t outOfPalette[4] = {0, 0, 1, 0};
  // A 2 x 2 icon needs four indices; this array stops at three.
  static constexpr uint8_t tooFew[3] = {0, 0, 0};
  static constexpr platform::ResourceIcon icons[] = {
      {700, 2, 2, palette, outOfPalette},
      {701, 2, 2, palette, tooFew},
      {702, 0, 2, palette, tooFew},
  };
  platform::RegisterResources({{}, icons});
  for (WORD id : {700, 701, 702}) EXPECT_TRUE(platform::FindIconImage(id).rgba.empty()) << id;
}

TEST(ResourcesTest, ControlKindsBecomeClassesAndStyles) {
  static constexpr platform::ResourceControl controls[] = {
      {10, platform::ControlKind::kButton, "押す", 1, 2, 30, 10, WS_VISIBLE | WS_TABSTOP},
      {11, platform::ControlKind::kDefaultButton, "既定", 1, 14, 30, 10, WS_VISIBLE},
      {12, platform::ControlKind::kText, "文字", 1, 26, 30, 10, WS_VISIBLE | SS_CENTER},
      {13, platform::ControlKind::kGroupBox, "枠", 0, 0, 40, 40, WS_VISIBLE},
  };
  static constexpr platform::ResourceDialog dialogs[] = {
      {300, WS_POPUP | WS_CAPTION, 0, 0, 0, 60, 50, nullptr, "題", 0, nullptr, controls},
  };
  // Goes in place before the dialog is created and, as a local, outlasts the DestroyWindow at the
  // end.
  DesktopScope desktop;
  platform::RegisterResources({dialogs, {}});
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(300), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  struct Expected {
    int id;
    const char* className;
    DWORD style;
  };
  for (const Expected& e : {Expected{10, "Button", BS_PUSHBUTTON | WS_TABSTOP}, Expected{11, "Button", BS_DEFPUSHBUTTON},
                            Expected{12, "Static", SS_CENTER}, Expected{13, "Button", BS_GROUPBOX}}) {
    HWND item = GetDlgItem(dialog, e.id);
    ASSERT_NE(item, nullptr) << e.id;
    char name[32];
    GetClassNameA(item, name, sizeof name);
    EXPECT_STRCASEEQ(name, e.className);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(item, GWL_STYLE));
    // Only the expected bits are asked for, since each control also carries bits such as
    // WS_VISIBLE. BS_PUSHBUTTON is zero, so for control 10 the comparison rests on WS_TABSTOP.
    EXPECT_EQ(style & e.style, e.style) << e.id;
    // No template entry above names WS_CHILD; creating the dialog has to add it.
    EXPECT_TRUE(style & WS_CHILD);
  }
  char text[32];
  GetDlgItemTextA(dialog, 12, text, sizeof text);
  EXPECT_STREQ(text, "文字");
  DestroyWindow(dialog);
}

}  // namespace
