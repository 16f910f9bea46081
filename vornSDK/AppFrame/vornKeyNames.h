// Names of keys and pad inputs as the input configuration file writes them,
// both ways. Names are exact and case-sensitive ("A", "NUMPAD+", "PAD_BUTTON3").
#pragma once

#include <string>

namespace vornSDK::AppFrame {

// Input codes: 0 to 255 virtual keys; the pad directions; pad button n
// (0 to 31) is InputPadButton + n; InputNone for nothing.
inline constexpr int InputNone = -1;
inline constexpr int InputPadUp = 10000;
inline constexpr int InputPadDown = 10001;
inline constexpr int InputPadLeft = 10002;
inline constexpr int InputPadRight = 10003;
inline constexpr int InputPadButton = 10004;
inline constexpr int InputPadButtonLast = InputPadButton + 31;

// InputNone for an unknown (or empty) name.
int GetKeyCode(const std::string& name);
// "NON" for a code without a name.
std::string GetKeyName(int code);
// The name of a pad input; "NON" for every other code.
std::string GetPadButtonName(int code);
// The configuration key of button 0 to 15: "UP", "DOWN", "LEFT", "RIGHT", "A" ... "L".
std::string GetButtonKeyName(int button);

}  // namespace vornSDK::AppFrame
