// The input device configured from input.ini, polled against injected keys
// and an injected game pad.
#include "AppFrame/vornInput.h"

#include <gtest/gtest.h>
#include <platform/paths.h>
#include <platform/user_testing.h>
#include <support/temp_dir.h>

#include <string>
#include <vector>

#include "formats/ini_writer.h"

namespace {

using namespace vornSDK::AppFrame;
using vorn_tools::IniSection;

// The index is the button number and also the bit in GetButtons. 'Z' at index 4 is button A, so
// holding it gives 1 << 4.
const int kDefaultKeys[16] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'Z', 'X', 'C', 'V',
                              'B',   'A',     'S',     'Q',      'W', 'E', 'R', 'T'};
// Codes 10000 to 10003 are the pad's directions and buttons start at 10004, so index 4 is
// PAD_BUTTON1 and index 15, code 10015, is PAD_BUTTON12.
const int kDefaultPads[16] = {10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007,
                              10008, 10009, 10010, 10011, 10012, 10013, 10014, 10015};

class InputTest : public ::testing::Test {
 protected:
  // Injected keys and pads live outside the fixture, so a key left down by one test would reach
  // the next. Clearing runs both before and after each test for that reason.
  void SetUp() override {
    platform::testing::ResetKeyboard();
    for (UINT id = 0; id < 16; ++id) platform::testing::RemovePad(id);
  }
  void TearDown() override { SetUp(); }

  // Every call writes the same input.ini in the test's own directory, and the caller gets the path
  // in its Windows form.
  std::string Write(const std::vector<IniSection>& sections) {
    const std::string path = (dir_.Path() / "input.ini").string();
    EXPECT_TRUE(vorn_tools::WriteIniFile(path, sections));
    return platform::WindowsPath(path);
  }
  // The 10 is the history length. The default tables supply the binding of any button that the
  // sections leave out or name wrongly.
  CInput Make(const std::vector<IniSection>& sections) { return CInput(Write(sections), 10, kDefaultKeys, kDefaultPads); }

  static void Press(int key, bool down) { platform::testing::SetKeyState(key, down); }
  // An axis rests at 32768. Low x is left and low y is up, and bit n of the button mask is pad
  // button n + 1.
  static void SetPad(UINT id, DWORD x, DWORD y, DWORD buttons) {
    platform::testing::PadState pad;
    pad.x = x;
    pad.y = y;
    pad.buttons = buttons;
    platform::testing::SetPad(id, pad);
  }

  vorn_test::TempDir dir_;
};

// All sixteen buttons in one section: the names of this table, button i first.
IniSection Assign(const char* section, const std::vector<std::string>& names) {
  IniSection out{section, {}};
  // The position in the list decides the button: names[4] is written under the key that
  // GetButtonKeyName(4) returns, which is "A". A list shorter than sixteen leaves the later
  // buttons out of the section.
  for (size_t i = 0; i < names.size(); ++i) out.keys.push_back({GetButtonKeyName(static_cast<int>(i)), names[i]});
  return out;
}

// With type "multiple" a button has two bindings, one from each section, and either can set its
// bit. Each section also holds one name from the other device: PAD_UP ends the keyboard list and
// ENTER stands at index 13 of the pad list.
TEST_F(InputTest, MultipleReadsKeyboardAndPadSectionsForAllSixteenButtons) {
  const std::vector<std::string> keys = {"NUMPAD8", "NUMPAD2", "NUMPAD4", "NUMPAD6", "1", "2", "3", "4",
                                         "5",       "6",       "7",       "8",       ":", "@", "＼", "PAD_UP"};
  const std::vector<std::string> pads = {"PAD_UP",      "PAD_DOWN",    "PAD_LEFT",     "PAD_RIGHT",
                                         "PAD_BUTTON1", "PAD_BUTTON2", "PAD_BUTTON3",  "PAD_BUTTON4",
                                         "PAD_BUTTON5", "PAD_BUTTON6", "PAD_BUTTON7",  "PAD_BUTTON8",
                                         "PAD_BUTTON9", "ENTER",       "PAD_BUTTON11", "PAD_BUTTON32"};
  SetPad(0, 32768, 32768, 0);
  CInput input = Make({{"DeviceType", {{"Type", "multiple"}, {"DeviceID", "0"}}},
                       Assign("Keyboard", keys), Assign("GamePad", pads)});
  EXPECT_EQ(input.GetDeviceType(), CInput::KeyboardAndPad);
  EXPECT_EQ(input.GetPadId(), 0);
  // Digits keep their character codes, while number pad keys count from 96, so NUMPAD8 is 104. The
  // last entry shows that a pad name is stored in a key binding as its pad code, even though it
  // never fires there.
  const int keyCodes[16] = {104, 98, 100, 102, '1', '2', '3', '4', '5', '6', '7', '8', 186, 192, 226, 10000};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(i)), keyCodes[i]) << i;
  EXPECT_EQ(CInput::GetBindingCode(input.GetPadBinding(4)), 10004);
  // PAD_BUTTON32 lies 31 past PAD_BUTTON1: 10004 + 31 = 10035.
  EXPECT_EQ(CInput::GetBindingCode(input.GetPadBinding(15)), 10035);

  struct Case {
    const char* what;
    int key;
    DWORD x, y, buttons;
    WORD expected;
  };
  // The thresholds are exclusive: 10000 and 50000 still count as centred, while 9999 and 50001 are
  // a direction. Mask 0x5 has bits 0 and 2, which are pad buttons 1 and 3; the pad section gives
  // these to buttons 4 and 6.
  const Case cases[] = {
      {"nothing held", 0, 32768, 32768, 0, 0},
      {"a key of the keyboard section", '3', 32768, 32768, 0, 1 << 6},
      {"the full-width backslash key", VK_OEM_102, 32768, 32768, 0, 1 << 14},
      {"pad up and left", 0, 9999, 9999, 0, (1 << 0) | (1 << 2)},
      {"pad down and right", 0, 50001, 50001, 0, (1 << 1) | (1 << 3)},
      {"inside the thresholds", 0, 10000, 50000, 0, 0},
      {"pad buttons 1 and 3", 0, 32768, 32768, 0x5, (1 << 4) | (1 << 6)},
      {"pad button 32", 0, 32768, 32768, 0x80000000u, 1 << 15},
      {"a key named in the pad section works", VK_RETURN, 32768, 32768, 0, 1 << 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A key of 0 means that the case holds no key. The key is let go at the end of the pass,
    // because the same input object serves every case.
    if (c.key) Press(c.key, true);
    SetPad(0, c.x, c.y, c.buttons);
    input.Update();
    EXPECT_EQ(input.GetButtons(), c.expected);
    if (c.key) Press(c.key, false);
  }
  // A pad name in the keyboard section never reports a press: keys are tested
  // without the pad.
  SetPad(0, 32768, 0, 0);
  // The pad is pushed up here, which rightly sets bit 0 through the pad section. Only bit 15,
  // bound to PAD_UP in the keyboard section, is therefore looked at.
  input.Update();
  EXPECT_EQ(input.GetButtons() & (1 << 15), 0);
}

// Type and DeviceID are matched without regard to case, but key names are not. An unknown, empty
// or missing name leaves that button on its entry in kDefaultKeys.
TEST_F(InputTest, SingleKeyboardReadsTheInputSectionAndFallsBackToDefaults) {
  CInput input = Make({{"DeviceType", {{"Type", "SINGLE"}, {"DeviceID", "keyboard"}}},
                       {"Input", {{"A", "SPACE"}, {"B", "space"}, {"C", "NON"}, {"D", ""}}}});
  EXPECT_EQ(input.GetDeviceType(), CInput::SingleDevice);
  // -1 is the answer when no pad is in use.
  EXPECT_EQ(input.GetPadId(), -1);
  EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(4)), VK_SPACE);
  EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(5)), 'X') << "lower case is not a name";
  EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(6)), 'C') << "\"NON\" is not a name either";
  EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(7)), 'V');
  EXPECT_EQ(CInput::GetBindingCode(input.GetKeyBinding(0)), VK_UP) << "a missing key";
  // SPACE must set button 4 alone: the lower-case "space" was refused, so button 5 still listens
  // to X.
  Press(VK_SPACE, true);
  input.Update();
  EXPECT_EQ(input.GetButtons(), 1 << 4);
}

// The Input section fills the pad bindings when the single device is a pad, and keyboard names in
// it still work. Buttons that are not listed take their code from kDefaultPads.
TEST_F(InputTest, ASinglePadReadsTheInputSectionAsItsOwnInputs) {
  SetPad(2, 32768, 32768, 0x2);
  CInput input = Make({{"DeviceType", {{"Type", "Single"}, {"DeviceID", "2"}}},
                       {"Input", {{"A", "PAD_BUTTON2"}, {"B", "Z"}, {"UP", "PAD_UP"}}}});
  EXPECT_EQ(input.GetDeviceType(), CInput::SingleDevice);
  EXPECT_EQ(input.GetPadId(), 2);
  EXPECT_EQ(CInput::GetBindingCode(input.GetPadBinding(4)), 10005);
  EXPECT_EQ(CInput::GetBindingCode(input.GetPadBinding(6)), 10006) << "the pad default";
  input.Update();
  EXPECT_EQ(input.GetButtons(), 1 << 4) << "the pad's button 2 is button A";
  Press('Z', true);
  // The mask goes back to 0, which releases button A. Up sets bit 0, and the held Z sets bit 5
  // because the section binds it to B.
  SetPad(2, 32768, 0, 0);
  input.Update();
  EXPECT_EQ(input.GetButtons(), (1 << 0) | (1 << 5));
  platform::testing::RemovePad(2);
  // Z is let go as well, so the zero that follows depends on nothing but the removed pad.
  Press('Z', false);
  input.Update();
  EXPECT_EQ(input.GetButtons(), 0) << "an unplugged pad reports nothing";
}

TEST_F(InputTest, NoUsableDeviceChoiceLeavesTheButtonsAtZero) {
  struct Case {
    const char* what;
    std::vector<IniSection> sections;
    int32_t type;
  };
  // Only the resulting type is compared here. An id of 16 is out of range and leaves
  // KeyboardAndPad in place, whereas a missing section or unknown type ends as NoDevice.
  const Case cases[] = {
      {"no DeviceType section", {{"Input", {{"A", "Z"}}}}, CInput::NoDevice},
      {"an unknown type", {{"DeviceType", {{"Type", "Joystick"}}}}, CInput::NoDevice},
      {"a pad id above 15 changes nothing", {{"DeviceType", {{"Type", "Single"}, {"DeviceID", "16"}}}},
       CInput::KeyboardAndPad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInput input = Make(c.sections);
    EXPECT_EQ(input.GetDeviceType(), c.type);
  }
  // LoadConfig reports the unreadable file by returning false. Update can still be called
  // afterwards: it leaves the buttons at zero but goes on reading the keyboard.
  CInput missing("C:\\no\\such\\input.ini", 10, kDefaultKeys, kDefaultPads);
  EXPECT_FALSE(missing.LoadConfig());
  Press('Z', true);
  missing.Update();
  EXPECT_EQ(missing.GetButtons(), 0);
  EXPECT_TRUE(missing.GetKeyTrigger('Z', true)) << "single keys are still read";
}

TEST_F(InputTest, TriggersSeeEdgesOfButtonsAndKeys) {
  // L = T repeats the default, so every button keeps its default key and Z is button 4.
  CInput input = Make({{"DeviceType", {{"Type", "Single"}, {"DeviceID", "Keyboard"}}}, {"Input", {{"L", "T"}}}});
  WORD pressed = 0, released = 0;
  Press('Z', true);
  input.Update();
  // The second argument chooses the edge: true asks for what went down since the previous update,
  // false for what came up.
  input.GetButtonTrigger(&pressed, true);
  EXPECT_EQ(pressed, 1 << 4);
  EXPECT_TRUE(input.GetKeyTrigger('Z', true));
  EXPECT_TRUE(input.GetKeyTrigger('Z' + 256, true)) << "only the low 8 bits count";
  // The key is still down, so the current and the previous state now agree and no edge is left.
  input.Update();
  input.GetButtonTrigger(&pressed, true);
  EXPECT_EQ(pressed, 0) << "held, not pressed again";
  EXPECT_FALSE(input.GetKeyTrigger('Z', true));
  Press('Z', false);
  input.Update();
  input.GetButtonTrigger(&released, false);
  EXPECT_EQ(released, 1 << 4);
  EXPECT_TRUE(input.GetKeyTrigger('Z', false));
}

// SuppressInput counts updates. Five of them store empty buttons without reading the keys, so the
// press seen by the first Update keeps showing as a key trigger throughout.
TEST_F(InputTest, SuppressedFramesAreEmptyAndPollingResumesByItself) {
  CInput input = Make({{"DeviceType", {{"Type", "Single"}, {"DeviceID", "Keyboard"}}}, {"Input", {{"L", "T"}}}});
  Press('Z', true);
  input.Update();
  input.SuppressInput(5);
  for (int frame = 0; frame < 5; ++frame) {
    input.Update();
    EXPECT_EQ(input.GetButtons(), 0) << frame;
    EXPECT_TRUE(input.GetKeyTrigger('Z', true)) << "key blocks are left as they were";
  }
  // The sixth update polls again without any call to resume, and finds Z still held.
  input.Update();
  EXPECT_EQ(input.GetButtons(), 1 << 4);
}

TEST(KeyNamesTest, NamesAndCodesBothWays) {
  EXPECT_EQ(GetKeyCode("PAD_BUTTON1"), 10004);
  EXPECT_EQ(GetKeyCode("＼"), 226);
  EXPECT_EQ(GetKeyCode("\\"), 220);
  // -1 marks a name without a code. In the other direction "NON" marks a code without a name, and
  // "NON" itself is not accepted as a name.
  EXPECT_EQ(GetKeyCode(""), -1);
  EXPECT_EQ(GetKeyCode("a"), -1);
  EXPECT_EQ(GetKeyName(10035), "PAD_BUTTON32");
  EXPECT_EQ(GetKeyName(107), "NUMPAD+");
  EXPECT_EQ(GetKeyName(300), "NON");
  EXPECT_EQ(GetPadButtonName(10000), "PAD_UP");
  EXPECT_EQ(GetPadButtonName(65), "NON");
  EXPECT_EQ(GetButtonKeyName(15), "L");
  CInput::Binding binding;
  // The second argument of Set is a fallback for a code that cannot be used: 5000 with 'Q' becomes
  // 'Q', while -1 with -1 stays unbound.
  binding.Set(10004, -1);
  EXPECT_EQ(binding.parameter, 1);
  EXPECT_EQ(CInput::GetBindingCode(binding), 10004);
  binding.Set(-1, -1);
  EXPECT_EQ(CInput::GetBindingCode(binding), -1);
  binding.Set(5000, 'Q');
  EXPECT_EQ(CInput::GetBindingCode(binding), 'Q');
}

TEST(InputHistoryTest, AHistoryHasAtLeastTwoCells) {
  // An edge compares the current frame with the one before, so lengths 0 and 1 are raised to 2.
  for (int length : {0, 1, 2, 10}) {
    CInput input("", length);
    EXPECT_EQ(input.GetHistoryLength(), static_cast<size_t>(std::max(length, 2)));
  }
  JOYCAPSA caps{};
  // With minima of 0 the thresholds fall at one and two thirds of the range: 65535 / 3 = 21845 and
  // twice that is 43690. Without caps the fixed limits apply, such as 50000 for right.
  caps.wXmax = caps.wYmax = 65535;
  DWORD up, down, left, right;
  ComputePadThresholds(&caps, up, down, left, right);
  EXPECT_EQ(up, 21845u);
  EXPECT_EQ(down, 43690u);
  ComputePadThresholds(nullptr, up, down, left, right);
  EXPECT_EQ(right, 50000u);
}

}  // namespace
