// The socket panel of composing and breaking, the window list "hole": two
// relief pieces and ten socket frames, then one picture per socket that holds
// an item or is closed and empty. Pictures are matched by name, the socket
// read from the name's last digit, so that a refresh for another item keeps
// every picture that would look the same.
#include <array>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"

using vornSDK::Common::MakeString;

namespace {

constexpr const char* Panel = "hole";
constexpr float UpperY = 192.0f, LowerY = 224.0f;
// The relief pieces and the ten frames come first.
constexpr size_t FixedWindows = 12;
constexpr uint16_t SocketTotal = 2 * TItem::SocketCount;

float SocketX(uint16_t socket, float baseX) { return baseX + 32.0f * static_cast<float>(socket % TItem::SocketCount); }
float SocketY(uint16_t socket) { return socket < TItem::SocketCount ? UpperY : LowerY; }

bool IsOpen(const TItem& item, uint16_t socket) {
  return (socket < TItem::SocketCount ? item.sockets[socket] : item.lowerSockets[socket - TItem::SocketCount]) != 0;
}

// The socket of a picture by its name's last character; SocketTotal for none.
uint16_t SocketOfName(const std::string& name) {
  if (name.empty()) return SocketTotal;
  const char last = name.back();
  return last >= '0' && last <= '9' ? static_cast<uint16_t>(last - '0') : SocketTotal;
}

// Sockets in the panel's order: each upper one above its lower one.
constexpr std::array<uint16_t, SocketTotal> PanelOrder = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};

}  // namespace

TMenuWindow* TBlackSmithMenu::MakeSocketContentWindow(const TItem& item, uint16_t socket, float baseX) {
  TWindowList& panel = *interfaceManager->GetWindowList(Panel);
  const uint32_t content = SocketSerial(item, socket);
  const float x = SocketX(socket, baseX), y = SocketY(socket);
  if (content != 0) {
    const TItem& set = Item(content);
    return &panel.emplace_back(MakeString("%s%d", set.iconName.c_str(), socket), set.iconName, x, y, 0.0f, set.serial,
                               SpriteMode);
  }
  if (IsOpen(item, socket)) return nullptr;
  return &panel.emplace_back(MakeString("null%d", socket), "hole_void00", x, y, 0.0f, 0, SpriteMode);
}

void TBlackSmithMenu::BuildSocketPanel() {
  TWindowList& panel = *interfaceManager->GetWindowList(Panel);
  panel.clear();
  panel.emplace_back("hole", "0relief_left", ViewBaseX - 56.0f, UpperY, 0.0f, 0, SpriteMode);
  panel.emplace_back("hole", "0relief_right", ViewBaseX + 152.0f, UpperY, 0.0f, 0, SpriteMode);
  for (uint16_t socket = 0; socket < SocketTotal; ++socket) {
    panel.emplace_back("hole", "hole", SocketX(socket, ViewBaseX), SocketY(socket), 0.0f, 0, SpriteMode);
  }
  const TItem& item = Item(itemSerial);
  for (uint16_t socket : PanelOrder) MakeSocketContentWindow(item, socket, ViewBaseX);
  for (TMenuWindow& window : panel) {
    slides.windowMoves.push_back(
        WindowMove().Set(&window, window.x + 32.0f, window.y, 0.0f, window.x, window.y, 1.0f, 10, 25, 1));
  }
}

void TBlackSmithMenu::RefreshSocketPanel(uint16_t delay, uint16_t steps, float baseX) {
  TWindowList& panel = *interfaceManager->GetWindowList(Panel);
  std::array<TMenuWindow*, SocketTotal> filed{};
  size_t k = 0;
  for (TMenuWindow& window : panel) {
    if (k++ < FixedWindows) continue;
    const uint16_t socket = SocketOfName(window.name);
    if (socket < SocketTotal) filed[socket] = &window;
  }
  const TItem& item = Item(itemSerial);
  for (uint16_t socket : PanelOrder) {
    const uint32_t content = SocketSerial(item, socket);
    if (content == 0 && IsOpen(item, socket)) continue;
    TMenuWindow* old = filed[socket];
    if (old != nullptr) {
      const std::string wanted =
          content != 0 ? MakeString("%s%d", Item(content).iconName.c_str(), socket) : MakeString("null%d", socket);
      if (old->name == wanted) {
        filed[socket] = nullptr;
        continue;
      }
    }
    TMenuWindow* picture = MakeSocketContentWindow(item, socket, baseX);
    slides.windowMoves.push_back(
        WindowMove().Set(picture, picture->x, picture->y, 0.0f, picture->x, picture->y, 1.0f, steps, delay, 0));
  }
  for (TMenuWindow* stale : filed) {
    if (stale != nullptr) MoveWindow(*stale, stale->x, stale->y, 0.0f, steps, delay, 0);
  }
}

void TBlackSmithMenu::DropFadedWindows() {
  TWindowList& panel = *interfaceManager->GetWindowList(Panel);
  for (auto window = panel.begin(); window != panel.end();) {
    window = window->alpha <= 0.0f ? panel.erase(window) : std::next(window);
  }
}

TMenuWindow* TBlackSmithMenu::FindSocketContent(uint16_t socket) const {
  size_t k = 0;
  for (TMenuWindow& window : *interfaceManager->GetWindowList(Panel)) {
    if (k++ >= FixedWindows && SocketOfName(window.name) == socket) return &window;
  }
  return nullptr;
}
