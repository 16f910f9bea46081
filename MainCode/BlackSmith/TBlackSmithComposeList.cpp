// The road that composing and breaking share up to the socket view: the
// category menu (weapons, rings, armour) with the chosen service as its
// title, and the list of the category's items of the bag or storage.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"

namespace {

// The slides of the socket view look these two lists up by the same names, so a change here must
// be made there too.
constexpr const char* Frames = "select";
constexpr const char* Rows = "refineselect";

// The order is the cursor's: CategoryOf must return the index of the kind in this table.
constexpr TBlackSmithMenu::Category Categories[3] = {{"menu1", "武　器", TItem::KindWeapon},
                                                     {"menu2", "指　輪", TItem::KindRing},
                                                     {"menu3", "防　具", TItem::KindArmour}};

// Turns a kind back into its index in Categories, for the cursor on the way out of the list;
// weapons fall under the default.
uint16_t CategoryOf(uint32_t kind) {
  switch (kind) {
    case TItem::KindRing:
      return 1;
    case TItem::KindArmour:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// ---- the category menu --------------------------------------------------------------

void TBlackSmithMenu::OpenCategoryMenu() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseCategory;
    return;
  }
  // The chosen service becomes the title; the other three slide away.
  const bool compose = mode == ModeCompose;
  // Each line is x, y and alpha for one top entry. When composing, the second entry rises to 32
  // and stays lit while the third fades at 160; when breaking, the third rises and the second
  // fades at 128.
  const float TopTo[4][3] = {{0, 96, 0},
                             {0, compose ? 32.0f : 128.0f, compose ? 1.0f : 0.0f},
                             {0, compose ? 160.0f : 32.0f, compose ? 0.0f : 1.0f},
                             {0, 192, 0}};
  // The chosen entry moves slower and starts last, at delay 11, after the other three have set off
  // at 0, 3 and 6.
  const uint16_t TopSteps[4] = {10, static_cast<uint16_t>(compose ? 15 : 10), static_cast<uint16_t>(compose ? 10 : 15),
                                10};
  const uint16_t TopDelays[4] = {0, static_cast<uint16_t>(compose ? 11 : 3), static_cast<uint16_t>(compose ? 3 : 11),
                                 6};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  OpenCategories(Categories);
}

void TBlackSmithMenu::ChooseCategory() {
  switch (ChooseFromCategories()) {
    case Answer::Cancel:
      state = &TBlackSmithMenu::CloseCategoryMenu;
      break;
    case Answer::Decide:
      state = &TBlackSmithMenu::OpenItemList;
      // Set before the next state runs, since OpenItemList builds its first page from the source
      // and top.
      listSource = TItemManager::ListBag;
      listTop = 0;
      break;
    default:
      break;
  }
}

void TBlackSmithMenu::CloseCategoryMenu() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The mode doubles as the service's index in the top menu, so the cursor returns to the entry
    // that was chosen.
    cursor = mode;
    state = &TBlackSmithMenu::TopLoop;
    EmptyRows("menu");
    return;
  }
  const bool compose = mode == ModeCompose;
  PointAt(32, compose ? 128 : 160);
  // All four entries return to x 32 and their own lines, the chosen one bright and the rest at
  // 0.5.
  const float TopTo[4][3] = {
      {32, 96, 0.5f}, {32, 128, compose ? 1.0f : 0.5f}, {32, 160, compose ? 0.5f : 1.0f}, {32, 192, 0.5f}};
  constexpr uint16_t TopSteps[4] = {10, 10, 10, 10};
  constexpr uint16_t TopDelays[4] = {11, 14, 17, 20};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  MoveCategoryEntries(32.0f, false, 0, 3);
}

// ---- the item list --------------------------------------------------------------------

void TBlackSmithMenu::OpenItemList() {
  PointAt(334, 106);
  if (!MovesPending()) {
    // Queued on the first frame; the frames after it step the slides, and browsing starts when
    // they end.
    OpenPlaceList(Frames, Rows, &TBlackSmithMenu::ListSmithItems, SynthesisPrice);
    return;
  }
  if (StepMoves()) {
    cursor = 0;
    listSource = TItemManager::ListBag;
    state = &TBlackSmithMenu::BrowseItemList;
  }
}

void TBlackSmithMenu::BrowseItemList() {
  switch (BrowsePlacePage(Frames, Rows, &TBlackSmithMenu::ListSmithItems, SynthesisPrice)) {
    case Answer::Decide:
      ListSmithItems(probe, listSource, ScrollTop(), 9);
      // Deciding on an empty list changes nothing, so the socket view opens with an item to show.
      if (!probe.empty()) state = &TBlackSmithMenu::OpenSocketView;
      break;
    case Answer::Cancel:
      state = &TBlackSmithMenu::CloseItemList;
      break;
    default:
      break;
  }
}

void TBlackSmithMenu::CloseItemList() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    EmptyRows(Frames);
    EmptyRows(Rows);
    // A storage list may have been scrolled; the next list starts at the top.
    listTop = 0;
    state = &TBlackSmithMenu::ChooseCategory;
    return;
  }
  ClosePlaceList(Frames, Rows);
  // While browsing, the cursor counted rows of the list, so the category is found again from
  // kindMask. For a ring that is 1, and the pointer goes to 96 + 32 = 128.
  cursor = CategoryOf(kindMask);
  PointAt(32, 96 + 32 * cursor);
}
