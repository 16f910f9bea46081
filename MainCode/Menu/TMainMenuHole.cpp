// The socket window: the ten sockets of a weapon, ring or armour part with
// the pictures of the items set in them and the panel of the highlighted one.
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/TMainMenu.h"

namespace {

constexpr float UpperRowY = 208.0f;
constexpr float LowerRowY = 240.0f;
// The starting x, before the slide: the windows are built here and move 32 left to 238, while the
// marker ends at 236.
constexpr float FirstSocketX = 270.0f;
// Where socket s stands once the window has slid in.
int32_t SocketX(uint16_t s) { return 236 + 32 * (s % 5); }
// Sockets count row by row, five to a row: socket 7 is at x 236 + 64 = 300 and y 208 + 32 = 240.
int32_t SocketY(uint16_t s) { return 208 + 32 * (s / 5); }

}  // namespace

// An empty socket adds no panel, so callers that clear the text list first leave the frame blank.
void TMainMenu::ShowSocketDetail(uint16_t socket, bool fadeIn, uint16_t delay) {
  const uint32_t content = SocketContent(Item(selectedSerial), socket);
  if (content != 0) MakeItemDetail("exp", content, 0, 0, fadeIn, delay, true);
}

void TMainMenu::HoleOpen() {
  TWindowList& hole = *ui->GetWindowList("hole");
  // HoleClose empties this list, so the window is built anew for each opening and shows the
  // sockets as they are then.
  if (hole.empty()) {
    const TItem& item = Item(selectedSerial);
    hole.emplace_back("left", "0relief_left", 216.0f, UpperRowY, 0.0f, 0, SpriteMode);
    hole.emplace_back("right", "0relief_right", 424.0f, UpperRowY, 0.0f, 0, SpriteMode);
    for (int i = 0; i < TItem::SocketCount; ++i) {
      hole.emplace_back(vornSDK::Common::MakeString("skill%d", i + 1), "hole", FirstSocketX + 32.0f * i, UpperRowY, 0.0f,
                        0, SpriteMode);
    }
    for (int i = 0; i < TItem::SocketCount; ++i) {
      hole.emplace_back(vornSDK::Common::MakeString("build%d", i + 1), "hole", FirstSocketX + 32.0f * i, LowerRowY, 0.0f,
                        0, SpriteMode);
    }
    // A socket with an item shows it whatever its flag; an empty one shows
    // as closed when its flag is 0.
    for (uint16_t i = 0; i < TItem::SocketCount; ++i) {
      // Handles the socket of the upper row and the one below it together: i = 2 gives sockets 2
      // and 7, which share an x.
      for (const uint16_t j : {i, static_cast<uint16_t>(i + TItem::SocketCount)}) {
        const float x = FirstSocketX + 32.0f * i;
        const float y = j < TItem::SocketCount ? UpperRowY : LowerRowY;
        const uint8_t open = j < TItem::SocketCount ? item.sockets[i] : item.lowerSockets[i];
        if (const uint32_t content = SocketContent(item, j)) {
          const std::string& picture = Item(content).iconName;
          hole.emplace_back(vornSDK::Common::MakeString("%s%u", picture.c_str(), static_cast<unsigned>(j)), picture, x,
                            y, 0.0f, content, SpriteMode);
        } else if (open == 0) {
          hole.emplace_back(vornSDK::Common::MakeString("null%u", static_cast<unsigned>(j)), "hole_void00", x, y, 0.0f,
                            0, SpriteMode);
        }
      }
    }
  }
  if (!MovesRunning()) {
    // The first call shifts all windows left and fades them in; the marker starts with them and
    // rises only to 0.3.
    for (TMenuWindow& window : hole) slides.windowMoves.push_back(WindowMove().SetOffset(&window, -32.0f, 0.0f, 1.0f, 10, 0, 1));
    slides.markerMoves.push_back(MarkerMove().Set(&SocketMarker(), FirstSocketX, UpperRowY, 0.0f, static_cast<float>(SocketX(0)),
                                           UpperRowY, 0.3f, 10, 0, 1));
    ui->menuCursor.MoveTo(SocketX(0), SocketY(0));
    socketCursor = 0;
    TWindowList& frame = *ui->GetWindowList("exp");
    // The panel frame is normally still there from the list screen and is made only if missing.
    if (frame.empty()) {
      frame.emplace_back("exp", "MessageWindow", static_cast<float>(DetailX), static_cast<float>(DetailY), 0.0f, 0,
                         SpriteMode);
      slides.windowMoves.push_back(WindowMove().SetOffset(&frame.back(), 0.0f, 0.0f, 1.0f, 5, 10, 1));
    }
    ui->GetTextList("exp")->clear();
    ShowSocketDetail(0, true, 10);
  } else if (StepMoves()) {
    socketCursor = 0;
    state = &TMainMenu::HoleLoop;
  }
  // Confirm is not latched here: HoleLoop neither reads nor clears it, so a press made during this
  // slide would take effect later in ItemActionLoop.
  if (CancelPressed()) cancelLatch = 1;
  if (MenuPressed()) closeAllLatch = 1;
}

void TMainMenu::HoleLoop() {
  if (MovesRunning()) {
    StepMoves();
    return;
  }
  const uint16_t old = socketCursor;
  uint16_t& s = socketCursor;
  // The tests keep the cursor in a grid of five by two without wrapping: sockets 0 and 5 have
  // nothing to their left, 4 and 9 nothing to their right.
  if (Pressed(1) && s >= 5) {
    PlaySe(4);
    s = static_cast<uint16_t>(s - 5);
  } else if (Pressed(2) && s <= 4) {
    PlaySe(4);
    s = static_cast<uint16_t>(s + 5);
  } else if (Pressed(4) && s > 0 && s != 5) {
    PlaySe(4);
    --s;
  } else if (Pressed(8) && s < 9 && s != 4) {
    PlaySe(4);
    // Cancelling comes last in the chain, so a valid direction press in the same frame wins and a
    // latched cancel waits for the next one.
    ++s;
  } else if (CancelPressed() || cancelLatch || MenuPressed() || closeAllLatch) {
    PlaySe(3);
    cancelLatch = 0;
    // The latch stays set past this screen, so ItemActionLoop finds it after HoleClose and closes
    // as well.
    if (MenuPressed()) closeAllLatch = 1;
    state = &TMainMenu::HoleClose;
  }
  SocketMarker().SetPosition(SocketX(s), SocketY(s));
  ui->menuCursor.MoveTo(SocketX(s), SocketY(s));
  // The panel is rebuilt only when the socket changes; doing so every frame would restart its
  // fade.
  if (s != old) {
    ui->GetTextList("exp")->clear();
    ShowSocketDetail(s, true, 0);
  }
}

void TMainMenu::HoleClose() {
  if (!MovesRunning()) {
    for (TMenuWindow& window : *ui->GetWindowList("hole")) {
      slides.windowMoves.push_back(WindowMove().SetOffset(&window, 32.0f, 0.0f, 0.0f, 10, 0, 1));
    }
    slides.markerMoves.push_back(MarkerMove().SetOffset(&SocketMarker(), 32.0f, 0.0f, 0.0f, 10, 0, 1));
    // The details entry is the last one in each equipment menu, which puts it in the bottom slot
    // at 448.
    ui->menuCursor.MoveTo(0, 448);
    ui->GetTextList("exp")->clear();
    // Both panels share the text list: the socket's fades out at once and the item's own page
    // follows after ten frames.
    ShowSocketDetail(socketCursor, false, 0);
    MakeItemDetail("exp", selectedSerial, detailPage, 0, true, 10, true);
  } else if (StepMoves()) {
    // The moves point at these windows, so the list is cleared only once they have all arrived.
    ui->GetWindowList("hole")->clear();
    state = &TMainMenu::ItemActionLoop;
  }
  LatchPresses();
}
