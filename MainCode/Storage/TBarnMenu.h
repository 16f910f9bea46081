// The storage keeper's menu: the top menu ("倉　庫", "スキル", "ｸﾗｽﾁｪﾝｼﾞ") with
// its help texts, and the storage screen behind "倉　庫": four categories, then
// the bag and the storage side by side, each a list of 8 rows with the detail
// panel of the item under the cursor, items moved both ways, and the socket
// view of an item. The event manager's main queue runs it once a frame; every
// screen is a state function that does its setting-up work on an idle frame
// (no slide pending, the message window's queue empty), slides the interface
// manager's named lists and hands over by storing the next state.
//
// The other two options are services of the class change library, entered
// through BarnServices (Storage/BarnServices.h) as free functions over the
// menu; a service hands back by storing SelectTopMenu with `cursor` on its
// option after sliding the top menu's options back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Event/TEventCommand.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"
#include "Item/TItemManager.h"

class TButtonTracker;

class TBarnMenu : public TEventCommand {
 public:
  using State = void (TBarnMenu::*)();
  // A state of a service another library builds.
  using ServiceState = void (*)(TBarnMenu&);
  // One collected page, in the item manager's listing order.
  using Page = std::vector<TItem*>;

  // Kind masks of the four categories.
  static constexpr uint32_t WeaponCategory = TItem::KindWeapon;
  static constexpr uint32_t RingCategory = TItem::KindRing;
  static constexpr uint32_t ArmourCategory = TItem::KindArmour;
  static constexpr uint32_t ItemCategory = TItem::KindGeneral;
  // The sprite draw mode every window of the menu is made with.
  static constexpr uint32_t SpriteMode = 48;
  // Where the detail panel's lines are laid out from.
  static constexpr int32_t DetailX = 80;
  static constexpr int32_t DetailY = 336;
  static constexpr uint16_t PageRows = 8;
  // The sides of the storage screen (also the item manager's listing places).
  static constexpr uint16_t BagSide = 0;
  static constexpr uint16_t StorageSide = 1;

  TBarnMenu();
  ~TBarnMenu() override;

  // One frame; true on the frame the menu ends and gives the field back.
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every pending slide one step on; true when none is left.
  bool StepSlides() { return slides.Step(); }
  // No slide pending and the message window's queue empty.
  bool IsIdleFrame() const;

  // ---- what the lists are made of ----
  // The page of the side (0 bag, 1 storage) of the items sharing a bit with
  // the mask, `skip` passed over and at most `take` kept; with the filter only
  // those of the sub-type value (weapons by type, armour by part, rings all,
  // items by their own kind).
  void CollectPage(Page& out, uint32_t mask, uint32_t side, uint32_t skip, uint16_t take, bool filter,
                   uint32_t subTypeValue);
  // The item's row: icon window and name line, at (0, 0) with alpha 0.
  void AddItemRow(const std::string& windowList, const std::string& textList, const TItem* item);
  // The item's detail page into the text list, shown at once (animate 0) or
  // faded in or out over 3 frames after the delay, in place (slide 0), from or
  // to 6 pixels left (1) or right (any other). Serial 0 does nothing.
  void AddItemDetail(const std::string& textList, uint32_t serial, uint16_t page, uint8_t slide, bool fadeIn,
                     uint16_t delay, bool animate);
  // The storage side's sub-type value: the tag of the last "barnselect" line
  // (0 for rings or without a label).
  uint32_t GetSubTypeValue() const;
  // The item's ten sockets into "hole": two reliefs and ten holes from x,
  // then the set items' icons and the closed sockets' covers.
  void AddSocketWindows(uint32_t serial, float x);

  // ---- the top menu ----
  void OpenTopMenu();
  void SelectTopMenu();
  void CloseTopMenu();
  // ---- the storage screen ----
  void OpenStorage();
  void SelectCategory();
  void CloseCategories();
  void OpenLists();
  void SelectSide();
  void CloseLists();
  void EnterBagList();
  void BagList();
  void LeaveBagList();
  void EnterStorageList();
  void StorageList();
  void LeaveStorageList();
  void EnterSocketView();
  void SocketView();
  void LeaveSocketView();
  // ---- the services of other libraries ----
  void RunService() { service(*this); }
  void EnterService(ServiceState next) {
    service = next;
    state = &TBarnMenu::RunService;
  }

  State GetState() const { return state; }
  ServiceState GetService() const { return service; }
  bool SlidesRunning() const { return slides.Running(); }

  // The button tests of every screen, on this frame's shared tracker.
  bool DecidePasses() const;
  bool CancelPasses() const;
  // Up or down alone: on the press, then from 10 frames held on every second.
  bool VerticalPasses(uint32_t direction) const;
  // Left or right alone on the press; no repeat.
  bool SidewaysPasses(uint32_t direction) const;
  void PlaySe(uint32_t id) const;
  // An entry's opacity one frame towards 1 (lit) or 0.5, by 0.05.
  static void StepHighlight(float& alpha, bool lit);
  TArrowMarker& Marker(size_t index) const { return interfaceManager->arrowMarkers[index]; }
  TWindowList& Windows(const char* list) const { return *interfaceManager->GetWindowList(list); }
  TTextList& Texts(const char* list) const { return *interfaceManager->GetTextList(list); }

  // Slides of one element, decelerating unless the mode says otherwise: by an
  // offset from where it stands, or from a place it is put at first.
  template <class Element>
  void SlideBy(Element& element, float dx, float dy, float alpha, uint16_t steps, uint16_t delay,
               uint16_t mode = 1) {
    ::SlideBy(slides, element, dx, dy, alpha, steps, delay, mode);
  }
  template <class Element>
  void SlideFrom(Element& element, float x0, float y0, float alpha0, float x1, float y1, float alpha1,
                 uint16_t steps, uint16_t delay, uint16_t mode = 1) {
    ::SlideFrom(slides, element, x0, y0, alpha0, x1, y1, alpha1, steps, delay, mode);
  }
  // Element n of the named list, or null.
  TMenuWindow* WindowAt(const char* list, size_t n) const;
  TMenuText* TextAt(const char* list, size_t n) const;
  // Every window and text line of the list alike.
  void SlideListBy(const char* list, float dx, float dy, float alpha, uint16_t steps, uint16_t delay);
  // Window and text line n of the list alike (none when either is missing).
  void SlideEntryBy(const char* list, size_t n, float dx, float dy, float alpha, uint16_t steps, uint16_t delay);

  // Members (the screens share them).
  State state = &TBarnMenu::OpenTopMenu;
  ServiceState service = nullptr;
  uint16_t detailPage = 0;
  uint32_t categoryKind = 0;
  uint32_t selectedSerial = 0;
  uint32_t selectedClass = 0;
  uint16_t cursor = 0;
  uint16_t socketCursor = 0;
  uint16_t side = BagSide;
  uint16_t subType = 0;
  uint32_t classScroll = 0;
  uint32_t bagScroll = 0;
  uint32_t storageScroll[9] = {};
  TItemManager* itemManager;
  TInterfaceManager* interfaceManager;
  TMenuSlides slides;

 private:
  TButtonTracker& Tracker() const;

  // ---- shared steps of the two lists (side 0 the bag, 1 the storage) ----
  const char* RowList(uint16_t listSide) const;
  float RowX(uint16_t listSide) const;
  uint32_t& Scroll(uint16_t listSide);
  void CollectSide(Page& out, uint16_t listSide, uint32_t skip, uint16_t take);
  // Cursor moves and scrolls; true when the list scrolled.
  bool MoveListCursor(uint16_t listSide);
  void ScrollUp(uint16_t listSide);
  void ScrollDown(uint16_t listSide);
  void TurnDetailPages();
  void HighlightRows(uint16_t listSide);
  // The item under the cursor into the other side, its row drifting away.
  void MoveSelectedOut(uint16_t listSide);
  // The other side's rows after an item came in: rebuilt, or its scroll
  // moved on so that the same items stay in view.
  void RefreshRows(uint16_t listSide);
  void RemoveFadedRows(uint16_t listSide);
  // A new row of the item at the end of the list, its window and text line
  // put at (x0, y0) with alpha0 and sliding to (x1, y1) with alpha1.
  void AddSlidingRow(const char* list, const TItem* item, float x0, float y0, float alpha0, float x1, float y1,
                     float alpha1, uint16_t steps, uint16_t delay, uint16_t mode = 1);
  // Every row of the list in place over 3 frames: the first lit, the others dim.
  void LightFirstRow(const char* list);
  // The storage side's sub-type page stepped on (right) or back (left).
  void ChangeSubType(bool right);
  // Markers 0 and 1 (the detail pages) lit or dark at once.
  void ShowPageMarkers();
  bool IsEquipmentCategory() const { return (categoryKind & TItem::KindEquipment) != 0; }
  // The serial set in socket 0-9 of the item of the serial (0: none).
  uint32_t SocketContent(uint32_t serial, uint16_t socket) const;
  float SocketGridX() const { return side == BagSide ? 408.0f : 88.0f; }
  // The other side's elements, for the socket view to hide and bring back.
  void SlideOtherSide(float dx, float alpha, float rowAlpha);
  void QueueHelp();
  void ClearMessage();

  struct ListingEntry {
    uint32_t key;
    uint32_t serial;
    TItem* item;
  };
  // The collector's sorting space and the pages, kept so that an idle frame
  // makes nothing.
  std::vector<ListingEntry> listing;
  Page page;
  Page movedPage;
  Page otherPage;
};
