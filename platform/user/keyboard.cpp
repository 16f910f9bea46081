// The keyboard: virtual keys by key position (a Japanese 106/109-key layout),
// and the key state that key events leave behind.
#include <SDL2/SDL_scancode.h>

#include <array>
#include <atomic>

#include "user_internal.h"

namespace platform::user {
namespace {

struct KeyRow {
  int scancode;
  int virtualKey;
  int scanCode;  // set-1 make code
  bool extended;
};

// Position, not printed symbol: the key right of 0 is VK_OEM_MINUS whatever
// layout the system has loaded, so that assignments stay where the player
// put them.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false}, {SDL_SCANCODE_3, '3', 0x04, false},
    {SDL_SCANCODE_4, '4', 0x05, false}, {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
    {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false}, {SDL_SCANCODE_9, '9', 0x0A, false},
    {SDL_SCANCODE_0, '0', 0x0B, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_7, 0x0D, false},          // '^'
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5, 0x7D, false},  // yen
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_Q, 'Q', 0x10, false}, {SDL_SCANCODE_W, 'W', 0x11, false}, {SDL_SCANCODE_E, 'E', 0x12, false},
    {SDL_SCANCODE_R, 'R', 0x13, false}, {SDL_SCANCODE_T, 'T', 0x14, false}, {SDL_SCANCODE_Y, 'Y', 0x15, false},
    {SDL_SCANCODE_U, 'U', 0x16, false}, {SDL_SCANCODE_I, 'I', 0x17, false}, {SDL_SCANCODE_O, 'O', 0x18, false},
    {SDL_SCANCODE_P, 'P', 0x19, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_3, 0x1A, false},   // '@'
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_4, 0x1B, false},  // '['
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_A, 'A', 0x1E, false}, {SDL_SCANCODE_S, 'S', 0x1F, false}, {SDL_SCANCODE_D, 'D', 0x20, false},
    {SDL_SCANCODE_F, 'F', 0x21, false}, {SDL_SCANCODE_G, 'G', 0x22, false}, {SDL_SCANCODE_H, 'H', 0x23, false},
    {SDL_SCANCODE_J, 'J', 0x24, false}, {SDL_SCANCODE_K, 'K', 0x25, false}, {SDL_SCANCODE_L, 'L', 0x26, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_PLUS, 0x27, false},  // ';'
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_1, 0x28, false},    // ':'
    {SDL_SCANCODE_GRAVE, VK_OEM_AUTO, 0x29, false},      // hankaku / zenkaku
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_6, 0x2B, false},  // ']'
    {SDL_SCANCODE_NONUSHASH, VK_OEM_6, 0x2B, false},
    {SDL_SCANCODE_Z, 'Z', 0x2C, false}, {SDL_SCANCODE_X, 'X', 0x2D, false}, {SDL_SCANCODE_C, 'C', 0x2E, false},
    {SDL_SCANCODE_V, 'V', 0x2F, false}, {SDL_SCANCODE_B, 'B', 0x30, false}, {SDL_SCANCODE_N, 'N', 0x31, false},
    {SDL_SCANCODE_M, 'M', 0x32, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102, 0x73, false},  // ro (backslash)
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1, 0x3B, false}, {SDL_SCANCODE_F2, VK_F2, 0x3C, false}, {SDL_SCANCODE_F3, VK_F3, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F4, 0x3E, false}, {SDL_SCANCODE_F5, VK_F5, 0x3F, false}, {SDL_SCANCODE_F6, VK_F6, 0x40, false},
    {SDL_SCANCODE_F7, VK_F7, 0x41, false}, {SDL_SCANCODE_F8, VK_F8, 0x42, false}, {SDL_SCANCODE_F9, VK_F9, 0x43, false},
    {SDL_SCANCODE_F10, VK_F10, 0x44, false}, {SDL_SCANCODE_F11, VK_F11, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7, 0x47, false}, {SDL_SCANCODE_KP_8, VK_NUMPAD8, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9, 0x49, false}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4, 0x4B, false}, {SDL_SCANCODE_KP_5, VK_NUMPAD5, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6, 0x4D, false}, {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1, 0x4F, false}, {SDL_SCANCODE_KP_2, VK_NUMPAD2, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3, 0x51, false}, {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53, false},
    {SDL_SCANCODE_INTERNATIONAL2, VK_OEM_COPY, 0x70, false},   // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT, 0x79, false},    // henkan
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT, 0x7B, false}, // muhenkan
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true}, {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true}, {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true}, {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true}, {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true}, {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true}, {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
};

struct KeyState {
  std::array<std::atomic<unsigned char>, 256> keys{};     // bit 7 down, bit 0 toggle
  std::array<std::atomic<unsigned char>, 256> pressed{};  // went down since the last async query
};

KeyState& Keys() {
  static KeyState* state = new KeyState;
  return *state;
}

}  // namespace

KeyInfo KeyFromScancode(int scancode) {
  for (const auto& row : kKeys)
    if (row.scancode == scancode) {
      KeyInfo info{row.virtualKey, row.scanCode, row.extended, 0};
      switch (scancode) {
        case SDL_SCANCODE_LSHIFT: info.sidedKey = VK_LSHIFT; break;
        case SDL_SCANCODE_RSHIFT: info.sidedKey = VK_RSHIFT; break;
        case SDL_SCANCODE_LCTRL: info.sidedKey = VK_LCONTROL; break;
        case SDL_SCANCODE_RCTRL: info.sidedKey = VK_RCONTROL; break;
        case SDL_SCANCODE_LALT: info.sidedKey = VK_LMENU; break;
        case SDL_SCANCODE_RALT: info.sidedKey = VK_RMENU; break;
        default: break;
      }
      return info;
    }
  return KeyInfo{};
}

KeyInfo KeyFromVirtualKey(int virtualKey) {
  for (const auto& row : kKeys)
    if (row.virtualKey == virtualKey) return KeyInfo{row.virtualKey, row.scanCode, row.extended, 0};
  return KeyInfo{virtualKey, 0, false, 0};
}

void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  auto& keys = Keys();
  auto apply = [&](int key) {
    unsigned char value = keys.keys[key].load();
    const bool wasDown = (value & 0x80) != 0;
    if (down && !wasDown) {
      value ^= 0x01;
      keys.pressed[key].store(1);
    }
    value = static_cast<unsigned char>(down ? (value | 0x80) : (value & ~0x80));
    keys.keys[key].store(value);
  };
  apply(virtualKey);
}

bool IsKeyDown(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return false;
  return (Keys().keys[virtualKey].load() & 0x80) != 0;
}

}  // namespace platform::user

using namespace platform::user;

BOOL WINAPI GetKeyboardState(PBYTE keyState) {
  if (!keyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& keys = Keys();
  for (int i = 0; i < 256; ++i) keyState[i] = keys.keys[i].load();
  return TRUE;
}

SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  auto& keys = Keys();
  const bool down = (keys.keys[virtualKey].load() & 0x80) != 0;
  const bool pressed = keys.pressed[virtualKey].exchange(0) != 0;
  return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

SHORT WINAPI GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  const unsigned char value = Keys().keys[virtualKey].load();
  return static_cast<SHORT>(((value & 0x80) ? 0xFF80 : 0) | (value & 0x01));
}
