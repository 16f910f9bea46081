/*
 * Checks how SDL scancodes map to virtual keys, and how the joystick calls report a pad that a
 * test plugs in and removes. Both go through testing hooks, so no real keyboard or pad is needed.
 */
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <mmsystem.h>
#include <platform/user_testing.h>
#include <windows.h>

namespace {

struct KeyCase {
  int scancode;
  int virtualKey;
};

TEST(KeyPositionsTest, ScancodesMapToTheVirtualKeysOfTheirJapaneseKeyboardPosition) {
  // Mapping goes by key position, not by the US label: the US apostrophe key sits where a Japanese
  // keyboard has ':', hence VK_OEM_1. Both Enter keys give VK_RETURN, and a key without a
  // counterpart, such as mute, gives 0.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, 'A'},
      {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_UP, VK_UP},
      {SDL_SCANCODE_RETURN, VK_RETURN},
      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDL_SCANCODE_KP_5, VK_NUMPAD5},
      {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
      {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
      {SDL_SCANCODE_APOSTROPHE, VK_OEM_1},        // ':'
      {SDL_SCANCODE_SEMICOLON, VK_OEM_PLUS},      // ';'
      {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
      {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
      {SDL_SCANCODE_SLASH, VK_OEM_2},
      {SDL_SCANCODE_LEFTBRACKET, VK_OEM_3},       // '@'
      {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_4},      // '['
      {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5},    // yen
      {SDL_SCANCODE_BACKSLASH, VK_OEM_6},         // ']'
      {SDL_SCANCODE_EQUALS, VK_OEM_7},            // '^'
      {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},  // ro
      {SDL_SCANCODE_MUTE, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::testing::VirtualKeyOfScancode(c.scancode), c.virtualKey) << "scancode " << c.scancode;
}

TEST(GamePadTest, PositionsButtonsAndCapabilitiesOfAnInjectedPad) {
  EXPECT_EQ(joyGetNumDevs(), 16u);
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  EXPECT_EQ(joyGetPosEx(3, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
  // With 16 devices the valid ids are 0 to 15, so 16 is a bad parameter and not an unplugged pad.
  EXPECT_EQ(joyGetPosEx(16, &info), static_cast<MMRESULT>(JOYERR_PARMS));
  JOYINFOEX badSize = info;
  // Smaller than the structure. The size error wins even though pad 3 is also unplugged at this
  // point.
  badSize.dwSize = 40;
  EXPECT_EQ(joyGetPosEx(3, &badSize), static_cast<MMRESULT>(JOYERR_PARMS));

  platform::testing::PadState pad;
  pad.x = 0;
  pad.y = 65535;
  pad.buttons = 0x5;
  platform::testing::SetPad(3, pad);
  ASSERT_EQ(joyGetPosEx(3, &info), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_EQ(info.dwXpos, 0u);
  EXPECT_EQ(info.dwYpos, 65535u);
  EXPECT_EQ(info.dwButtons, 0x5u);
  // 0x5 has bits 0 and 2 set, so two buttons are down.
  EXPECT_EQ(info.dwButtonNumber, 2u);
  EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);

  JOYCAPSA caps{};
  EXPECT_EQ(joyGetDevCapsA(3, &caps, 100), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  // The same bad id 16 gives a different error here than in joyGetPosEx.
  EXPECT_EQ(joyGetDevCapsA(16, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_NODRIVER));
  ASSERT_EQ(joyGetDevCapsA(3, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_NOERROR));
  EXPECT_EQ(caps.wXmin, 0u);
  EXPECT_EQ(caps.wXmax, 65535u);
  EXPECT_EQ(caps.wYmax, 65535u);
  EXPECT_EQ(caps.wNumButtons, 12u);
  EXPECT_STREQ(caps.szPname, "Test Pad");

  // Leaves the slot empty for later tests and shows that both calls notice the removal.
  platform::testing::RemovePad(3);
  EXPECT_EQ(joyGetPosEx(3, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
  EXPECT_EQ(joyGetDevCapsA(3, &caps, sizeof caps), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
}

}  // namespace
