// What the list screens show of an item: its row, its detail panel and the
// socket panel of equipment.
#include <array>
#include <iterator>

#include "Common/vornString.h"
#include "Item/ItemListRows.h"
#include "Item/TItemManager.h"
#include "Shop/ShopRows.h"
#include "Shop/TShopMenu.h"

namespace {

constexpr const char* SocketList = "hole";
// The panel's frames: the two reliefs and the ten socket frames.
constexpr size_t SocketFrameCount = 12;
constexpr int SocketCells = 10;

TItem& ItemOf(uint32_t serial) {
  const TItemManager::ItemPtr found = GetItemManager()->GetItem(serial);
  return *found;  // an empty holder raises CNullPointerException "null"
}

// Socket s (0-4 upper, 5-9 lower): where its frame rests, and its content.
float SocketX(int s) { return 395.0f + 32.0f * static_cast<float>(s % 5); }
float SocketY(int s) { return s < 5 ? 192.0f : 224.0f; }

struct SocketShown {
  std::string name;    // "" for an open empty socket, which shows its frame only
  std::string sprite;
  uint32_t serial = 0;
};

SocketShown ShownIn(const TItem& item, int s) {
  const bool upper = s < 5;
  const int k = upper ? s : s - 5;
  const uint32_t set = upper ? item.socketSerials[k] : item.lowerSocketSerials[k];
  const uint8_t open = upper ? item.sockets[k] : item.lowerSockets[k];
  if (set != 0) {
    const std::string& icon = ItemOf(set).iconName;
    return {vornSDK::Common::MakeString("%s%d", icon.c_str(), s), icon, set};
  }
  if (open == 0) return {vornSDK::Common::MakeString("null%d", s), "hole_void00", 0};
  return {};
}

// The sockets in the panel's order: upper s, then lower s + 5, for each column.
constexpr std::array<int, SocketCells> SocketOrder = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};

}  // namespace

void TShopMenu::AddItemLine(const std::string& windowList, const std::string& textList, const TItem& item,
                            uint8_t priceMode) {
  const uint32_t price = priceMode == SellPrice ? item.sellPrice : item.price;
  AddShopItemLine(Ui(), windowList, textList, item, vornSDK::Common::MakeString("  %5uベル", static_cast<unsigned>(price)));
}

void TShopMenu::ShowItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t side,
                               bool appear, uint16_t delay, bool animate) {
  ShowShopItemDetail(Ui(), slides, textList, serial, viewMode, side, appear, delay, animate);
}

void TShopMenu::ShowSocketPanel(uint32_t serial, uint16_t delay) {
  TWindowList& windows = *Ui().GetWindowList(SocketList);
  const TItem& item = ItemOf(serial);
  if (windows.empty()) {
    windows.emplace_back(SocketList, "0relief_left", 371.0f, 192.0f, 0.0f, 0, Layer);
    windows.emplace_back(SocketList, "0relief_right", 579.0f, 192.0f, 0.0f, 0, Layer);
    for (int s = 0; s < SocketCells; ++s) windows.emplace_back(SocketList, "hole", SocketX(s) + 32.0f, SocketY(s), 0.0f, 0, Layer);
    for (int s : SocketOrder) {
      const SocketShown shown = ShownIn(item, s);
      if (!shown.name.empty()) windows.emplace_back(shown.name, shown.sprite, SocketX(s) + 32.0f, SocketY(s), 0.0f, shown.serial, Layer);
    }
    return;
  }
  // The socket windows shown now, by the socket number that ends their names.
  std::array<TMenuWindow*, SocketCells> shownNow{};
  for (auto window = std::next(windows.begin(), static_cast<std::ptrdiff_t>(std::min(SocketFrameCount, windows.size())));
       window != windows.end(); ++window) {
    const char last = window->name.empty() ? '\0' : window->name.back();
    if (last >= '0' && last <= '9') shownNow[static_cast<size_t>(last - '0')] = &*window;
  }
  for (int s : SocketOrder) {
    const SocketShown shown = ShownIn(item, s);
    if (shown.name.empty()) continue;
    TMenuWindow*& now = shownNow[static_cast<size_t>(s)];
    if (now != nullptr && now->name == shown.name) {
      now = nullptr;
      continue;
    }
    windows.emplace_back(shown.name, shown.sprite, SocketX(s), SocketY(s), 0.0f, shown.serial, Layer);
    TMenuWindow& added = windows.back();
    slides.windowMoves.push_back(WindowMove().Set(&added, added.x, added.y, 0.0f, added.x, added.y, 1.0f, 3, delay, 0));
  }
  for (TMenuWindow* old : shownNow) {
    if (old != nullptr) {
      slides.windowMoves.push_back(WindowMove().Set(old, old->x, old->y, old->alpha, old->x, old->y, 0.0f, 3, delay, 0));
    }
  }
}
