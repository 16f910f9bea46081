// The item and equipment menu: the four categories, the item list with the
// detail panel, the action menu, using, discarding and equipping an item and
// the socket window. The event manager runs it once a frame outside the
// channels while it is open; every screen is a state function that builds the
// interface manager's named lists on its first frame, slides them, reads the
// shared tracker and hands over by storing the next state.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventCommand.h"
#include "Interface/TArrowMarker.h"
#include "Interface/TMenuSlides.h"
#include "Interface/TMenuWindow.h"
#include "Item/TItemManager.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSpriteMove.h"

class TButtonTracker;
class TInterfaceManager;

class TMainMenu : public TEventCommand {
 public:
  using State = void (TMainMenu::*)();
  using WindowMove = TMenuSlides::WindowMove;
  using TextMove = TMenuSlides::TextMove;
  using MarkerMove = TMenuSlides::MarkerMove;

  // Item-kind masks of the four categories.
  static constexpr uint32_t GeneralCategory = 0x107;
  // The sprite draw mode every element of the menu is made with.
  static constexpr uint32_t SpriteMode = 48;
  // Where the detail panel and its frame stand.
  static constexpr int32_t DetailX = 160;
  static constexpr int32_t DetailY = 352;

  TMainMenu();
  ~TMainMenu() override;

  // One frame; true once the menu has ended and given the field back.
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every running move one frame on; true when none is left.
  bool StepMoves();

  // An item's row: its icon into the window list, its name line into the
  // text list, both at (0, 0) with alpha 0 and the item's serial as id.
  void MakeItemLine(const std::string& windowList, const std::string& textList, const TItem* item);
  // The item's detail panel of the view into the text list, shown at once
  // or (animate) faded in or out over 3 frames after the delay, sliding in
  // from or out to 6 pixels left (slide 1) or right (slide 2).
  void MakeItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t slide, bool fadeIn,
                      uint16_t delay, bool animate);

  // The screens.
  void TopOpen();
  void TopLoop();
  void TopClose();
  void ItemListOpen();
  void ItemListLoop();
  void ItemListPage();
  void ItemListClose();
  void ItemActionOpen();
  void ItemActionLoop();
  void ItemActionClose();
  void ItemUse();
  void ItemDiscard();
  void ItemEquip();
  void HoleOpen();
  void HoleLoop();
  void HoleClose();

  State GetState() const { return state; }
  bool MovesRunning() const { return slides.Running(); }

  uint16_t cursor = 0;
  uint16_t socketCursor = 0;
  uint32_t selectedSerial = 0;
  uint16_t detailPage = 0;
  uint16_t listPage = 0;
  uint32_t categoryMask = 0;
  uint8_t confirmLatch = 0;
  uint8_t cancelLatch = 0;
  uint8_t closeAllLatch = 0;
  uint8_t closeAllFlag = 0;
  State state = &TMainMenu::TopOpen;
  TItemManager::ItemList listedItems;
  TInterfaceManager* ui;
  TItemManager* items;
  TButtonTracker* tracker;
  TMenuSlides slides;

 private:
  // The latches take this frame's confirm, cancel and menu-button presses.
  void LatchPresses();
  // The menu's end from a closing screen: done, no cursor, no lists.
  void Finish();
  void PlaySe(uint32_t id) const;
  TArrowMarker& SocketMarker() const;

  // This frame's presses and holds of the shared tracker.
  bool ConfirmPressed() const;
  bool CancelPressed() const;
  bool MenuPressed() const;
  bool Pressed(uint32_t direction) const;
  // A fresh press, or a hold of at least `from` frames on every `every`-th.
  bool Repeats(uint32_t direction, uint16_t from, uint16_t every) const;

  // Shared steps of the list screens.
  void BuildRows(const TItemManager::ItemList& listed);
  void SlideRowsIn(size_t firstRow, size_t count, uint16_t baseDelay);
  void MoveRow(size_t row, float dx, float dy, float toAlpha, uint16_t delay);
  void EraseRow(size_t row);
  void ReplaceDetail(uint32_t serial, uint16_t oldPage, uint16_t newPage);
  void HighlightRows();
  void SlideActionEntriesOut(uint16_t& delay);
  void ShowLabelOver(size_t category, size_t rows, uint16_t delay);
  // Lists the category's page (general items: the list page's) into the map.
  void ListPage(TItemManager::ItemList& listed) const;
  // The item filed under the serial; CNullPointerException when none is.
  TItem& Item(uint32_t serial) const;
  // The serial of the item set in socket 0-9 (0: none).
  static uint32_t SocketContent(const TItem& item, uint16_t socket);
  void ShowSocketDetail(uint16_t socket, bool fadeIn, uint16_t delay);
};

// The category (0 items, 1 weapons, 2 rings, 3 armour) of an item kind.
size_t CategoryOfKind(uint32_t kind);
