// Repair's first screen, the three categories (everything, a weapon, a
// ring), and the repair of everything with its price question.
#include <iterator>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::Common::MakeString;

namespace {

// 0: everything.
constexpr TBlackSmithMenu::Category Categories[3] = {
    {"menu1", "全修理", 0}, {"menu2", "武　器", TItem::KindWeapon}, {"menu2", "指　輪", TItem::KindRing}};

}  // namespace

// Builds the three entries only if their lists are empty, at x 64 and invisible, then slides them
// to x 32. The first ends fully lit and the others at half, with delays of 13, 16 and 19. The kind
// of each entry travels as the tag of its text, from which ChooseFromCategories later reads
// kindMask.
void TBlackSmithMenu::OpenCategories(const Category (&entries)[3]) {
  TWindowList& windows = *interfaceManager->GetWindowList("menu");
  TTextList& texts = *interfaceManager->GetTextList("menu");
  if (windows.empty()) {
    float y = 96.0f;
    for (const Category& entry : entries) {
      windows.emplace_back(entry.window, "128x32", 64.0f, y, 0.0f, 0, SpriteMode);
      y += 32.0f;
    }
  }
  if (texts.empty()) {
    float y = 96.0f;
    for (const Category& entry : entries) {
      texts.emplace_back(entry.text, 64.0f, y, 0.0f, 128.0f, 32.0f, entry.kind);
      y += 32.0f;
    }
  }
  auto text = texts.begin();
  size_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
    MoveEntry(*window, *text, 32.0f, window->y, k == 0 ? 1.0f : 0.5f, 10, static_cast<uint16_t>(13 + 3 * k));
  }
  PointAt(32, 96);
}

// Moves the cursor within 0 to 2, lights its entry and reports the press. It leaves the state
// alone, so each caller decides where an answer leads.
TBlackSmithMenu::Answer TBlackSmithMenu::ChooseFromCategories() {
  if (NoPress()) {
    if (cursor < 2 && Steps(2)) {
      PlaySe(4);
      ++cursor;
    }
    if (cursor > 0 && Steps(1)) {
      PlaySe(4);
      --cursor;
    }
  }
  TWindowList& windows = *interfaceManager->GetWindowList("menu");
  TTextList& texts = *interfaceManager->GetTextList("menu");
  auto text = texts.begin();
  uint16_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++k) {
    if (k == cursor) {
      Brighten(window->alpha);
      Brighten(text->alpha);
      PointAt(window->x, window->y);
      // Updated on each frame before the buttons are read, so on Decide kindMask already matches
      // the lit entry.
      kindMask = text->tag;
    } else {
      Dim(window->alpha);
      Dim(text->alpha);
    }
  }
  if (CancelAlone()) {
    PlaySe(3);
    return Answer::Cancel;
  }
  if (ConfirmAlone()) {
    PlaySe(2);
    return Answer::Decide;
  }
  return Answer::None;
}

// Shifts the entries from where they stand now, so hiding and showing need opposite dx values to
// bring them back. When shown, the entry of the current kindMask gets alpha 1 and the others 0.5.
// The delays grow by delayStep: 15 with a step of 3 gives 15, 18 and 21.
void TBlackSmithMenu::MoveCategoryEntries(float dx, bool shown, uint16_t firstDelay, uint16_t delayStep) {
  TWindowList& windows = *interfaceManager->GetWindowList("menu");
  TTextList& texts = *interfaceManager->GetTextList("menu");
  auto text = texts.begin();
  uint16_t delay = firstDelay;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    const float alpha = !shown ? 0.0f : text->tag == kindMask ? 1.0f : 0.5f;
    MoveEntry(*window, *text, window->x + dx, window->y, alpha, 10, delay);
    delay = static_cast<uint16_t>(delay + delayStep);
  }
}

void TBlackSmithMenu::RepairCategoryOpen() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::RepairCategoryLoop;
    return;
  }
  // Here the first entry moves up to y 32 and stays lit as the other three fade, starting at 0, 3
  // and 6.
  constexpr float TopTo[4][3] = {{0, 32, 1.0f}, {0, 128, 0}, {0, 160, 0}, {0, 192, 0}};
  constexpr uint16_t TopSteps[4] = {15, 10, 10, 10};
  constexpr uint16_t TopDelays[4] = {11, 0, 3, 6};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  OpenCategories(Categories);
}

void TBlackSmithMenu::RepairCategoryLoop() {
  switch (ChooseFromCategories()) {
    case Answer::Cancel:
      state = &TBlackSmithMenu::RepairCategoryClose;
      break;
    case Answer::Decide:
      // Kind 0 stands for everything and goes straight to the price question; a weapon or ring
      // kind opens the list.
      state = kindMask != 0 ? &TBlackSmithMenu::RepairListOpen : &TBlackSmithMenu::RepairAllAsk;
      // The cursor changes its meaning here, from the category to the answer line or the list row,
      // so it has to start again at 0.
      cursor = 0;
      listSource = TItemManager::ListBag;
      listTop = 0;
      break;
    default:
      break;
  }
}

void TBlackSmithMenu::RepairCategoryClose() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    cursor = 0;
    state = &TBlackSmithMenu::TopLoop;
    // Emptied only when the slide has ended. It also makes the next OpenCategories build the
    // entries afresh at their starting place.
    EmptyRows("menu");
    return;
  }
  PointAt(32, 96);
  constexpr float TopTo[4][3] = {{32, 96, 1.0f}, {32, 128, 0.5f}, {32, 160, 0.5f}, {32, 192, 0.5f}};
  constexpr uint16_t TopSteps[4] = {15, 10, 10, 10};
  constexpr uint16_t TopDelays[4] = {11, 14, 17, 20};
  MoveTopEntries(TopTo, TopSteps, TopDelays);
  MoveCategoryEntries(32.0f, false, 0, 3);
}

// Each row of "to" holds x, y and alpha for one top entry. The bound of 4 keeps the index inside
// the three arrays even if the lists hold more entries, and shorter lists simply end the loop
// early.
void TBlackSmithMenu::MoveTopEntries(const float (&to)[4][3], const uint16_t (&steps)[4],
                                     const uint16_t (&delays)[4]) {
  TWindowList& windows = *interfaceManager->GetWindowList("loot");
  TTextList& texts = *interfaceManager->GetTextList("loot");
  auto text = texts.begin();
  size_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end() && k < 4;
       ++window, ++text, ++k) {
    MoveEntry(*window, *text, to[k][0], to[k][1], to[k][2], steps[k], delays[k]);
  }
}

// ---- repairing everything ------------------------------------------------------------

void TBlackSmithMenu::RepairAllAsk() {
  interfaceManager->GetTextList("exp")->clear();
  RestartMessage();
  const uint32_t price = itemManager->GetRepairAllPrice();
  // A price of 0 is taken to mean that nothing is worn, so no question is asked.
  if (price == 0) {
    Say("修理する必要はないようだな。;20");
    state = &TBlackSmithMenu::RepairAllBack;
  } else if (price > Money()) {
    // Reached only when the price is above the money held; an equal amount goes on to the
    // question.
    Say(MakeString("全修理するには%dベル必要だ。;20", static_cast<int>(price)));
    Say(";20ベルが足りないようだな。;20");
    state = &TBlackSmithMenu::RepairAllBack;
  } else {
    Say(MakeString("全修理すると%dベルだけどいいかい？", static_cast<int>(price)));
    Say("    はい");
    Say("    いいえ");
    // The pointer starts on the yes line, which agrees with the cursor of 0 set in
    // RepairCategoryLoop.
    PointAt(120, 384);
    state = &TBlackSmithMenu::RepairAllAnswer;
  }
}

void TBlackSmithMenu::RepairAllAnswer() {
  // No answer is taken until the question has been told.
  if (MessagePending()) return;
  if (NoPress()) {
    if (cursor == 1 && Steps(1)) {
      PlaySe(4);
      cursor = 0;
      PointAt(120, 384);
      // Leaving here keeps a decide press of the same frame from acting on the line just reached.
      return;
    }
    if (cursor == 0 && Steps(2)) {
      PlaySe(4);
      cursor = 1;
      PointAt(120, 400);
      return;
    }
  }
  if (ConfirmAlone() && cursor == 0) {
    PlaySe(2);
    PointAt(32, 96);
    ClearMessage();
    Say("あいよ。;40");
    // Priced as asked: nothing changed the money or the items since.
    GetStatusManager()->GetHeroStatus()->PayMoney(itemManager->GetRepairAllPrice());
    UpdateMoneyLine();
    // Has to come after the payment: the price is worked out from the wear of the items, which
    // this call removes.
    itemManager->RepairAll();
    state = &TBlackSmithMenu::RepairAllDone;
  } else if ((ConfirmAlone() && cursor == 1) || CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::RepairAllBack;
  }
}

void TBlackSmithMenu::RepairAllDone() { RepairAllBack(); }

// Also serves as the end of a completed repair through RepairAllDone. It waits for the last
// message, then returns with cursor 0, which is the entry for repairing everything.
void TBlackSmithMenu::RepairAllBack() {
  if (MessagePending()) return;
  ClearMessage();
  cursor = 0;
  state = &TBlackSmithMenu::RepairCategoryLoop;
}
