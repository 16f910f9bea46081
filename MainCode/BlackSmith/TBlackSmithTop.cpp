// The top screen: the four services, the blacksmith's name plate and the
// money line; confirming a service puts its help into the message window.
#include <iterator>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Interface/TInterfaceManager.h"

namespace {

// A window and the text on it share one place. x is where the opening slide begins, not where it
// ends: an entry at 64 comes to rest at 32.
struct TopEntry {
  const char* window;
  const char* frame;
  float x, y;
  const char* text;
  float width;
  float alpha;  // after the opening slide
};
// The first four rows stand in the order of the cursor values 0 to 3, so moving a row means
// changing the switch in TopLoop as well. The last two can't be picked and keep their alpha while
// the menu is open.
constexpr TopEntry TopEntries[6] = {
    {"loot1", "128x32", 64, 96, "修　理", 128, 1.0f},           {"loot2", "128x32", 64, 128, "合　成", 128, 0.5f},
    {"loot3", "128x32", 64, 160, "分　解", 128, 0.5f},          {"loot4", "128x32", 64, 192, "精　錬", 128, 0.5f},
    {"loot5", "160x32", 32, 0, "鍛冶屋ヴィルミーロ", 160, 1.0f}, {"loot6", "160x32", 512, 0, "", 160, 1.0f},
};
// Delay plus steps comes to 13, 16, 19 and 22 for the services and to 22 for the last two entries,
// so the closing slide ends with those two and the fourth service together.
constexpr uint16_t CloseSteps[6] = {10, 10, 10, 10, 22, 22};
constexpr uint16_t CloseDelays[6] = {3, 6, 9, 12, 0, 0};

// Each service's help after the common clear; nullptr stands for a clear.
constexpr const char* RepairHelp[] = {
    nullptr,
    "修理では武器や指輪の耐久力を回復させます。;10",
    "武器や指輪は攻撃したり、ガードしたりすると耐久力が下がります。;10",
    "そのまま使用するとダメージが与えられなくなり、またスキルや魔法も使",
    "うことが出来なくなります。;40",
    nullptr,
    "耐久力の度合いや、その武器、指輪の値段によって修理費用が変わります。",
};
// A sentence may run on into the next entry, so entries can't be reordered or dropped singly.
constexpr const char* ComposeHelp[] = {
    nullptr,
    "合成では武器や指輪に覚えたスキルや魔法、強化アイテムを吹き込むこと",
    "ができます。;10",
    "スキルや魔法は上段に５つ、強化アイテムは下段に５つ吹き込むことがで",
    "きます。;40",
    nullptr,
    "この時、その個所が吹き込める状態でないときには、魂アイテムを合成し、",
    "吹き込める状態にすることが出来ます。;10",
    "防具には強化アイテムを１つまで吹き込むことが出来ます。",
};
constexpr const char* BreakHelp[] = {
    nullptr,
    "分解では武器、指輪、防具に吹き込まれている強化アイテムを取り出すこ",
    "とができます。;10",
    "取り出された強化アイテムはまた使用することが出来ますが、武器、指輪、",
    "防具はなくなってしまいます。",
};
constexpr const char* RefineHelp[] = {
    nullptr,
    "精錬では武器や指輪をランクアップさせることが出来ます。;10",
    "メニューの説明の欄に精錬に必要な強化アイテムが表示されてるものがあ",
    "ります。;10",
    "その通りに強化アイテムを吹き込むと精錬が可能になります。;40",
    nullptr,
    "精錬で作られた武器、指輪は、精錬前の武器、指輪のステータスをある程",
    "度引継ぎます。",
    "",
};

}  // namespace

// Moves one step per call, so going from 0.5 to 1 takes about ten calls. The second test cuts off
// an overshoot.
void TBlackSmithMenu::Brighten(float& alpha) {
  if (alpha < 1.0f) alpha += 0.05f;
  if (alpha > 1.0f) alpha = 1.0f;
}

// A value at or below 0.5 is left as it is; the inner test keeps the last step from falling under
// 0.5.
void TBlackSmithMenu::Dim(float& alpha) {
  if (alpha > 0.5f) {
    alpha -= 0.05f;
    if (alpha < 0.5f) alpha = 0.5f;
  }
}

// Works over several calls: the first fills the lists and queues the slide, the later ones step it
// until StepMoves reports the end and TopLoop takes over.
void TBlackSmithMenu::TopOpen() {
  TWindowList& windows = *interfaceManager->GetWindowList("loot");
  TTextList& texts = *interfaceManager->GetTextList("loot");
  if (windows.empty()) {
    for (const TopEntry& entry : TopEntries) {
      windows.emplace_back(entry.window, entry.frame, entry.x, entry.y, 0.0f, 0, SpriteMode);
    }
  }
  if (texts.empty()) {
    for (const TopEntry& entry : TopEntries) texts.emplace_back(entry.text, entry.x, entry.y, 0.0f, entry.width, 32.0f, 0);
    UpdateMoneyLine();
  }
  // Pending text moves mean the slide is already queued. Without this return, each call would
  // queue a further 32 to the left.
  if (!slides.textMoves.empty()) {
    if (StepMoves()) state = &TBlackSmithMenu::TopLoop;
    return;
  }
  auto text = texts.begin();
  uint16_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end() && k < 6; ++window, ++text) {
    const float alpha = TopEntries[k].alpha;
    ++k;
    // k is already raised here, so the delays run 3, 6, 9 up to 18 and the entries set off one
    // after another.
    MoveWindow(*window, window->x - 32.0f, window->y, alpha, 10, static_cast<uint16_t>(3 * k));
    slides.textMoves.push_back(TextMove().SetOffset(&*text, -32.0f, 0.0f, alpha, 10, static_cast<uint16_t>(3 * k), 1));
  }
  // This is where the first row will rest (64 - 32 = 32), not where its window stands now.
  PointAt(32, 96);
}

void TBlackSmithMenu::TopLoop() {
  // The cursor stops at both ends instead of wrapping round, which keeps it within 0 to 3.
  if (cursor < 3 && NoPress() && Steps(2)) {
    PlaySe(4);
    ++cursor;
  } else if (cursor > 0 && NoPress() && Steps(1)) {
    PlaySe(4);
    --cursor;
  }
  TWindowList& windows = *interfaceManager->GetWindowList("loot");
  TTextList& texts = *interfaceManager->GetTextList("loot");
  auto text = texts.begin();
  uint16_t i = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end() && i < 4;
       ++window, ++text, ++i) {
    // This runs after the cursor step, so a newly chosen row starts to brighten in the same call
    // while the one left behind starts to dim.
    if (i == cursor) {
      Brighten(window->alpha);
      Brighten(text->alpha);
      PointAt(window->x, window->y);
    } else {
      Dim(window->alpha);
      Dim(text->alpha);
    }
  }
  if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::TopClose;
    return;
  }
  if (!ConfirmAlone()) return;
  PlaySe(2);
  RestartMessage();
  // mode keeps the choice once cursor is reset below. Compose and break enter the same state,
  // where mode can still tell them apart.
  mode = cursor;
  const char* const* help = nullptr;
  // The help tables differ in length and a plain pointer doesn't carry its array's size, so each
  // case has to set both.
  size_t lines = 0;
  switch (cursor) {
    case ModeRepair:
      state = &TBlackSmithMenu::RepairCategoryOpen;
      help = RepairHelp;
      lines = std::size(RepairHelp);
      break;
    case ModeCompose:
      state = &TBlackSmithMenu::OpenCategoryMenu;
      help = ComposeHelp;
      lines = std::size(ComposeHelp);
      break;
    case ModeBreak:
      state = &TBlackSmithMenu::OpenCategoryMenu;
      help = BreakHelp;
      lines = std::size(BreakHelp);
      break;
    default:
      state = &TBlackSmithMenu::OpenRefineList;
      help = RefineHelp;
      lines = std::size(RefineHelp);
      break;
  }
  for (size_t k = 0; k < lines; ++k) {
    if (help[k] == nullptr) {
      ClearMessage();
    } else {
      Say(help[k]);
    }
  }
  // Reset last, because mode and the switch read the cursor first.
  cursor = 0;
}

// The first call finds no moves and queues the slide out; later calls step it, and the one that
// finishes it tears the menu down.
void TBlackSmithMenu::TopClose() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    // The moves work on entries of these lists, so clearing has to wait until StepMoves reports
    // the end.
    interfaceManager->ClearLists();
    interfaceManager->menuActive = false;
    done = true;
    RestartMessage();
    GetMessageWindow()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TMessageWindowFadeCommand(0, 0)));
    return;
  }
  TWindowList& windows = *interfaceManager->GetWindowList("loot");
  TTextList& texts = *interfaceManager->GetTextList("loot");
  auto text = texts.begin();
  size_t k = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end() && k < 6;
       ++window, ++text, ++k) {
    MoveWindow(*window, window->x + 32.0f, window->y, 0.0f, CloseSteps[k], CloseDelays[k]);
    MoveText(*text, text->x + 32.0f, text->y, 0.0f, CloseSteps[k], CloseDelays[k]);
  }
}
