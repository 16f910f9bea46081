// The keyboard and one game pad as 16 logical buttons. A configuration file
// ("input.ini") chooses the device and assigns each button a key or pad input
// by name; Update polls once a frame and keeps a history of button words.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <string>

#include "AppFrame/vornKeyNames.h"
#include "Common/vornIniFile.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::AppFrame {

class CInput {
 public:
  static constexpr int ButtonCount = 16;
  // Device types.
  static constexpr int32_t NoDevice = -1;
  static constexpr int32_t SingleDevice = 0;
  static constexpr int32_t KeyboardAndPad = 1;
  static constexpr DWORD DefaultUpThreshold = 10000;
  static constexpr DWORD DefaultDownThreshold = 50000;
  static constexpr DWORD DefaultLeftThreshold = 10000;
  static constexpr DWORD DefaultRightThreshold = 50000;

  // The pad as one frame read it, with the device's thresholds.
  struct PadState {
    DWORD x = 0, y = 0, buttons = 0;
    DWORD up = DefaultUpThreshold, down = DefaultDownThreshold;
    DWORD left = DefaultLeftThreshold, right = DefaultRightThreshold;
  };
  using BindingTest = bool (*)(int32_t parameter, const BYTE* keys, const PadState* pad);

  static bool BindingTestNone(int32_t, const BYTE*, const PadState*);
  static bool BindingTestKey(int32_t parameter, const BYTE*, const PadState*);
  static bool BindingTestPadUp(int32_t, const BYTE*, const PadState* pad);
  static bool BindingTestPadDown(int32_t, const BYTE*, const PadState* pad);
  static bool BindingTestPadLeft(int32_t, const BYTE*, const PadState* pad);
  static bool BindingTestPadRight(int32_t, const BYTE*, const PadState* pad);
  static bool BindingTestPadButton(int32_t parameter, const BYTE*, const PadState* pad);

  // One assignment of a button to an input; the test is chosen when it is set,
  // not per frame.
  struct Binding {
    int32_t parameter = -1;
    BindingTest test = BindingTestNone;
    // From an input code, else from the fallback code, else empty.
    void Set(int code, int fallback);
    bool IsDown(const BYTE* keys, const PadState* pad) const { return test(parameter, keys, pad); }
  };

  using PollOperation = void (CInput::*)();

  // Without default codes every button defaults to code 0.
  CInput(const std::string& fileName, int historyLength, const int* defaultKeyCodes = nullptr,
         const int* defaultPadCodes = nullptr);
  CInput(const CInput& other);
  CInput& operator=(const CInput&) = delete;
  virtual ~CInput() = default;

  void Setup(int32_t type, int historyLength, PollOperation poll, const int* defaultKeyCodes,
             const int* defaultPadCodes, int32_t padId);
  // Reads the device choice and assignments (an empty name keeps the stored
  // one); true when a device was chosen.
  bool LoadConfig(const std::string& fileName = std::string());
  // Once a frame.
  void Update();
  // Buttons pressed (or released) since the frame before.
  void GetButtonTrigger(WORD* buttons, bool pressed) const;
  // A single key pressed (or released) since the frame before.
  bool GetKeyTrigger(int virtualKey, bool pressed) const;
  // The next `frames` polls report no button (-1: until further notice).
  void SuppressInput(int32_t frames);
  void ClearStates();
  void SetJoystick(int32_t padId);
  void ResizeHistory(int length);

  void Poll();
  void PollSuppressed();

  static int GetBindingCode(const Binding& binding);

  // The state byte of a key in the current key-state block (high bit: down).
  // A screen that owns a copy of the device marks a key held with 0x80, so
  // that the press which opened it is not taken as a new one.
  BYTE GetKeyState(int virtualKey) const { return currentKeys[virtualKey & 0xFF]; }
  void SetKeyState(int virtualKey, BYTE state) { currentKeys[virtualKey & 0xFF] = state; }

  // The held buttons of this frame.
  WORD GetButtons() const { return static_cast<WORD>(buttonHistory[0] & 0xFFFF); }
  int32_t GetDeviceType() const { return deviceType; }
  int32_t GetPadId() const { return padId; }
  const Binding& GetKeyBinding(int button) const { return keyBindings[button]; }
  const Binding& GetPadBinding(int button) const { return padBindings[button]; }
  const std::string& GetFileName() const { return fileName; }
  size_t GetHistoryLength() const { return buttonHistory.size(); }

  // Cell 0 is this frame's button word, cell 1 the frame before's.
  VTL::smart_ptr<uint32_t> buttonHistory;

 private:
  std::string fileName;
  int32_t deviceType = KeyboardAndPad;
  int defaultKeyCodes[ButtonCount] = {};
  int defaultPadCodes[ButtonCount] = {};
  Binding keyBindings[ButtonCount];
  Binding padBindings[ButtonCount];
  PollOperation pollOperation = &CInput::Poll;
  int32_t padId = -1;
  DWORD upThreshold = DefaultUpThreshold;
  DWORD downThreshold = DefaultDownThreshold;
  DWORD leftThreshold = DefaultLeftThreshold;
  DWORD rightThreshold = DefaultRightThreshold;
  BYTE currentKeys[256] = {};
  BYTE previousKeys[256] = {};
  int32_t suppressCounter = 0;
};

// The value of the key when the document has it, else the default; answers
// whether the key was there.
bool GetIniString(const Common::CIniFile& ini, const std::string& section, const std::string& key,
                  std::string& value, const std::string& defaultText);

// The thresholds at a third of each axis's range, or the defaults without
// capabilities.
void ComputePadThresholds(const JOYCAPSA* caps, DWORD& up, DWORD& down, DWORD& left, DWORD& right);

}  // namespace vornSDK::AppFrame
