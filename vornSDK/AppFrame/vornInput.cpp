/*
 * Turns key and pad state into a word of held logical buttons and keeps these words in a history,
 * where presses and releases show as differences between cells 0 and 1. Setup has to run before
 * LoadConfig, which falls back on the default codes stored there. LoadConfig turns the configured
 * names into bindings, and Poll runs the test of each binding to build the word. Update calls
 * through pollOperation, which SuppressInput points at PollSuppressed for a number of frames.
 */
#include "AppFrame/vornInput.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "Common/vornString.h"

namespace vornSDK::AppFrame {

bool CInput::BindingTestNone(int32_t, const BYTE*, const PadState*) { return false; }
bool CInput::BindingTestKey(int32_t parameter, const BYTE*, const PadState*) {
  return (GetAsyncKeyState(parameter) & 0x8000) != 0;
}
// The axis tests are strict and y grows downwards: with the default threshold, 9999 counts as up
// and 10000 does not. Without a pad they answer false.
bool CInput::BindingTestPadUp(int32_t, const BYTE*, const PadState* pad) { return pad && pad->y < pad->up; }
bool CInput::BindingTestPadDown(int32_t, const BYTE*, const PadState* pad) { return pad && pad->y > pad->down; }
bool CInput::BindingTestPadLeft(int32_t, const BYTE*, const PadState* pad) { return pad && pad->x < pad->left; }
bool CInput::BindingTestPadRight(int32_t, const BYTE*, const PadState* pad) { return pad && pad->x > pad->right; }
bool CInput::BindingTestPadButton(int32_t parameter, const BYTE*, const PadState* pad) {
  // The cast undoes the signed storage: the mask of pad button 31 is a negative parameter.
  return pad && (pad->buttons & static_cast<DWORD>(parameter)) != 0;
}

// Runs at most twice: a code that is neither a key nor a pad input is replaced by the fallback,
// and the fallback by InputNone, so that a second failure ends in the empty binding.
void CInput::Binding::Set(int code, int fallback) {
  for (;;) {
    // As unsigned, a negative code such as InputNone becomes a huge number and fails this test.
    if (static_cast<unsigned>(code) <= 255u) {
      parameter = code;
      test = BindingTestKey;
      return;
    }
    if (code >= InputPadUp && code <= InputPadButtonLast) {
      parameter = 0;
      switch (code) {
        case InputPadUp: test = BindingTestPadUp; return;
        case InputPadDown: test = BindingTestPadDown; return;
        case InputPadLeft: test = BindingTestPadLeft; return;
        case InputPadRight: test = BindingTestPadRight; return;
        default:
          // The button number becomes a mask for the pad's button word: code 10006 gives 1 << 2,
          // which is 4.
          parameter = static_cast<int32_t>(1u << (code - InputPadButton));
          test = BindingTestPadButton;
          return;
      }
    }
    if (fallback == InputNone) {
      parameter = 0;
      test = BindingTestNone;
      return;
    }
    code = fallback;
    fallback = InputNone;
  }
}

// The reverse of Binding::Set. The test function tells the kind of input, and the parameter holds
// the key or button.
int CInput::GetBindingCode(const Binding& binding) {
  if (binding.test == BindingTestKey) return binding.parameter;
  if (binding.test == BindingTestPadUp) return InputPadUp;
  if (binding.test == BindingTestPadDown) return InputPadDown;
  if (binding.test == BindingTestPadLeft) return InputPadLeft;
  if (binding.test == BindingTestPadRight) return InputPadRight;
  if (binding.test == BindingTestPadButton) {
    // Finds the button number from the mask by looking for its highest set bit: mask 4 gives 2,
    // hence code 10006.
    int highest = 31;
    const uint32_t mask = static_cast<uint32_t>(binding.parameter);
    while (highest > 0 && !(mask & (1u << highest))) --highest;
    return InputPadButton + highest;
  }
  return InputNone;
}

CInput::CInput(const std::string& file, int historyLength, const int* keys, const int* pads) : fileName(file) {
  Setup(KeyboardAndPad, historyLength, &CInput::Poll, keys, pads, -1);
  LoadConfig();
}

// Copies the configuration but not the running state: Setup gives the copy a zeroed history of its
// own and normal polling, even if the other is suppressed. The thresholds and bindings follow
// after Setup, which resets the thresholds to the defaults.
CInput::CInput(const CInput& other) : fileName(other.fileName) {
  Setup(other.deviceType, static_cast<int>(other.buttonHistory.size()), &CInput::Poll, other.defaultKeyCodes,
        other.defaultPadCodes, other.padId);
  upThreshold = other.upThreshold;
  downThreshold = other.downThreshold;
  leftThreshold = other.leftThreshold;
  rightThreshold = other.rightThreshold;
  std::copy(std::begin(other.keyBindings), std::end(other.keyBindings), keyBindings);
  std::copy(std::begin(other.padBindings), std::end(other.padBindings), padBindings);
}

void CInput::Setup(int32_t type, int historyLength, PollOperation poll, const int* keys, const int* pads,
                   int32_t pad) {
  suppressCounter = 0;
  // At least two cells, because GetButtonTrigger compares cell 1 with cell 0.
  ResizeHistory(std::max(historyLength, 2));
  deviceType = type;
  upThreshold = DefaultUpThreshold;
  downThreshold = DefaultDownThreshold;
  leftThreshold = DefaultLeftThreshold;
  rightThreshold = DefaultRightThreshold;
  padId = pad;
  for (int i = 0; i < ButtonCount; ++i) {
    defaultKeyCodes[i] = keys ? keys[i] : 0;
    defaultPadCodes[i] = pads ? pads[i] : 0;
  }
  pollOperation = poll;
  ClearStates();
}

void CInput::ResizeHistory(int length) {
  const size_t cells = static_cast<size_t>(std::max(length, 0));
  // The old words are not carried over; the new cells start at zero.
  buttonHistory.release();
  if (cells == 0) return;
  buttonHistory.reset(new uint32_t[cells](), true, cells, true);
}

void CInput::ClearStates() {
  std::memset(currentKeys, 0, sizeof currentKeys);
  std::memset(previousKeys, 0, sizeof previousKeys);
  for (size_t i = 0; i < buttonHistory.size(); ++i) buttonHistory[i] = 0;
}

void CInput::SetJoystick(int32_t pad) {
  padId = pad;
  JOYCAPSA caps;
  std::memset(&caps, 0, sizeof caps);
  // The pad's own axis range sets the thresholds; an id outside 0 to 15 or a failed query leads to
  // the defaults.
  const bool known = pad >= 0 && pad < 16 &&
                     joyGetDevCapsA(static_cast<UINT_PTR>(pad), &caps, sizeof caps) == JOYERR_NOERROR;
  ComputePadThresholds(known ? &caps : nullptr, upThreshold, downThreshold, leftThreshold, rightThreshold);
}

void CInput::Update() { (this->*pollOperation)(); }

void CInput::SuppressInput(int32_t frames) {
  suppressCounter = frames;
  pollOperation = &CInput::PollSuppressed;
}

namespace {
void ShiftHistory(VTL::smart_ptr<uint32_t>& history) {
  // Goes from the oldest cell down, so that each word is moved before it is overwritten.
  for (size_t k = history.size() - 1; k > 0; --k) history[k] = history[k - 1];
  // Clears the 16 button bits of the new frame; the upper half of the cell stays.
  history[0] &= ~0xFFFFu;
}
}  // namespace

void CInput::Poll() {
  // Must come before the new read, since GetKeyTrigger compares the two blocks.
  std::memcpy(previousKeys, currentKeys, sizeof currentKeys);
  GetKeyboardState(currentKeys);
  ShiftHistory(buttonHistory);
  // The history has already moved on with an empty button word, so that without a device held
  // buttons end as released, while single keys are still tracked.
  if (deviceType == NoDevice) return;
  PadState padState;
  const PadState* pad = nullptr;
  if (padId >= 0 && padId <= 15) {
    JOYINFOEX info;
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    // If the read fails, pad stays null and the pad tests answer false for this frame.
    if (joyGetPosEx(static_cast<UINT>(padId), &info) == JOYERR_NOERROR) {
      padState.x = info.dwXpos;
      padState.y = info.dwYpos;
      padState.buttons = info.dwButtons;
      padState.up = upThreshold;
      padState.down = downThreshold;
      padState.left = leftThreshold;
      padState.right = rightThreshold;
      pad = &padState;
    }
  }
  uint32_t word = 0;
  for (int i = 0; i < ButtonCount; ++i) {
    // A pad code among the key bindings stays silent, as its test gets no pad. A key code among
    // the pad bindings does work: its test asks for the key's live state and ignores the missing
    // key block.
    if (keyBindings[i].IsDown(currentKeys, nullptr) || padBindings[i].IsDown(nullptr, pad)) word |= 1u << i;
  }
  buttonHistory[0] = (buttonHistory[0] & ~0xFFFFu) | word;
}

void CInput::PollSuppressed() {
  ShiftHistory(buttonHistory);
  // Stays suppressed until SuppressInput is called with another count.
  if (suppressCounter == -1) return;
  // With a count of 3 the counter goes 2, 1, 0 over three empty polls, and the fourth Update runs
  // Poll again. A count of 0 still costs one poll.
  if (--suppressCounter <= 0) {
    suppressCounter = 0;
    pollOperation = &CInput::Poll;
  }
}

void CInput::GetButtonTrigger(WORD* buttons, bool pressed) const {
  if (!buttons) return;
  // The XOR keeps the buttons that changed, the AND picks the direction. With 0101 now and 0011
  // before, 0110 changed: 0100 was pressed and 0010 released.
  const uint32_t now = buttonHistory[0] & 0xFFFF;
  const uint32_t before = buttonHistory[1] & 0xFFFF;
  *buttons = static_cast<WORD>((now ^ before) & (pressed ? now : before));
}

bool CInput::GetKeyTrigger(int virtualKey, bool pressed) const {
  const int key = virtualKey & 0xFF;
  // Just the high bit means down; the low bit of a key state is the toggle, as for Caps Lock.
  const bool down = (currentKeys[key] & 0x80) != 0;
  const bool wasDown = (previousKeys[key] & 0x80) != 0;
  return pressed ? (down && !wasDown) : (!down && wasDown);
}

bool CInput::LoadConfig(const std::string& name) {
  if (!name.empty()) fileName = name;
  SetJoystick(padId);
  bool singlePad = false;
  if (fileName.empty()) {
    for (int i = 0; i < ButtonCount; ++i) {
      // The default serves as code and fallback alike, so an invalid default leaves the binding
      // empty.
      keyBindings[i].Set(defaultKeyCodes[i], defaultKeyCodes[i]);
      if (deviceType == KeyboardAndPad) padBindings[i].Set(defaultPadCodes[i], defaultPadCodes[i]);
    }
  } else {
    Common::CIniFile ini(fileName);
    if (!ini.Load() || !ini.ContainsSection("DeviceType")) {
      deviceType = NoDevice;
      padId = -1;
    } else {
      std::string type, device;
      GetIniString(ini, "DeviceType", "Type", type, "");
      const bool hasDevice = GetIniString(ini, "DeviceType", "DeviceID", device, "");
      uint32_t number = 0;
      // The same range that Poll and SetJoystick accept as a pad id.
      const bool padNumber = hasDevice && Common::ParseUnsigned(device, number) && number <= 15;
      if (strcasecmp(type.c_str(), "Single") == 0) {
        if (hasDevice && strcasecmp(device.c_str(), "Keyboard") == 0) {
          deviceType = SingleDevice;
          padId = -1;
        } else if (padNumber) {
          deviceType = SingleDevice;
          padId = static_cast<int32_t>(number);
        }
      } else if (strcasecmp(type.c_str(), "Multiple") == 0) {
        if (padNumber) {
          deviceType = KeyboardAndPad;
          padId = static_cast<int32_t>(number);
        }
      } else {
        deviceType = NoDevice;
        padId = -1;
      }
      // A single pad takes the assignments of "Input" as its own inputs, so
      // that the pad works; its keyboard side stays empty.
      singlePad = deviceType == SingleDevice && padId >= 0;
      for (int i = 0; i < ButtonCount && deviceType != NoDevice; ++i) {
        const std::string key = GetButtonKeyName(i);
        std::string value;
        if (deviceType == SingleDevice) {
          GetIniString(ini, "Input", key, value, "");
          if (singlePad) {
            // An unknown or missing name gives InputNone, which makes Set take the default code.
            padBindings[i].Set(GetKeyCode(value), defaultPadCodes[i]);
            keyBindings[i].Set(InputNone, InputNone);
          } else {
            keyBindings[i].Set(GetKeyCode(value), defaultKeyCodes[i]);
          }
        } else {
          GetIniString(ini, "Keyboard", key, value, "");
          keyBindings[i].Set(GetKeyCode(value), defaultKeyCodes[i]);
          GetIniString(ini, "GamePad", key, value, "");
          padBindings[i].Set(GetKeyCode(value), defaultPadCodes[i]);
        }
      }
    }
  }
  if (deviceType == NoDevice) {
    for (int i = 0; i < ButtonCount; ++i) {
      // InputNone forces the fallback, so the bindings hold the default codes although Poll does
      // not test them in this state.
      keyBindings[i].Set(InputNone, defaultKeyCodes[i]);
      padBindings[i].Set(InputNone, defaultPadCodes[i]);
    }
  }
  // Words made with the former bindings are dropped; a button held during the load counts as newly
  // pressed at the next Poll.
  ClearStates();
  return deviceType != NoDevice;
}

bool GetIniString(const Common::CIniFile& ini, const std::string& section, const std::string& key,
                  std::string& value, const std::string& defaultText) {
  if (ini.HasKey(section, key)) {
    ini.GetString(section, key, value);
    return true;
  }
  value = defaultText;
  return false;
}

void ComputePadThresholds(const JOYCAPSA* caps, DWORD& up, DWORD& down, DWORD& left, DWORD& right) {
  if (caps == nullptr) {
    up = CInput::DefaultUpThreshold;
    down = CInput::DefaultDownThreshold;
    left = CInput::DefaultLeftThreshold;
    right = CInput::DefaultRightThreshold;
    return;
  }
  // For an axis from 0 to 65535 a third is 21845, so up lies below 21845 and down above 43690.
  up = caps->wYmin + (caps->wYmax - caps->wYmin) / 3;
  down = caps->wYmax - (caps->wYmax - caps->wYmin) / 3;
  left = caps->wXmin + (caps->wXmax - caps->wXmin) / 3;
  right = caps->wXmax - (caps->wXmax - caps->wXmin) / 3;
}

}  // namespace vornSDK::AppFrame
