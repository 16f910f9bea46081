/*
 * Turns a box style into its buttons and into the answer of a box closed without one; the second
 * lookup searches the list built by the first, so both follow the same table.
 */
#include "message_box_buttons.h"

namespace platform {

std::vector<MessageBoxButton> MessageBoxButtons(UINT style) {
  static const MessageBoxButton ok{IDOK, "OK"};
  // The u8 prefix fixes the label's bytes as UTF-8, and the cast is needed where such literals are
  // char8_t.
  static const MessageBoxButton cancel{IDCANCEL, reinterpret_cast<const char*>(u8"キャンセル")};
  static const MessageBoxButton abort{IDABORT, reinterpret_cast<const char*>(u8"中止")};
  static const MessageBoxButton retry{IDRETRY, reinterpret_cast<const char*>(u8"再試行")};
  static const MessageBoxButton ignore{IDIGNORE, reinterpret_cast<const char*>(u8"無視")};
  static const MessageBoxButton yes{IDYES, reinterpret_cast<const char*>(u8"はい")};
  static const MessageBoxButton no{IDNO, reinterpret_cast<const char*>(u8"いいえ")};
  // The mask drops the icon and default-button bits, which do not affect the set of buttons.
  switch (style & MB_TYPEMASK) {
    case MB_OK: return {ok};
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {};
  }
}

int ClosedMessageBoxAnswer(UINT style) {
  const auto buttons = MessageBoxButtons(style);
  for (const auto& button : buttons) {
    if (button.id == IDCANCEL) return IDCANCEL;
  }
  // MB_YESNO has two buttons and no Cancel, so it gives 0, while MB_OK gives IDOK.
  return buttons.size() == 1 ? buttons[0].id : 0;
}

}  // namespace platform
