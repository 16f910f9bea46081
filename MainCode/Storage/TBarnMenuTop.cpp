// The top menu: its three options slide in from the right, the help of the
// option under the cursor types out in the message window, and cancel slides
// them out and ends the menu.
#include <string>

#include "Common/vornLog.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/BarnHelp.h"
#include "Input/TButtonTracker.h"
#include "Storage/BarnServices.h"
#include "Storage/TBarnMenu.h"

namespace {

using vornSDK::VTL::smart_ptr;

// An option with fewer than three help lines leaves the other pointers null, and QueueHelp passes
// over those.
struct TopOption {
  const char* window;
  const char* text;
  const char* help[3];
};
constexpr TopOption TopOptions[] = {
    {"loot1", "倉　庫", {"アイテムの整理をします。"}},
    {"loot2", "スキル", {"習得したスキルの確認を行います。"}},
    {"loot3", "ｸﾗｽﾁｪﾝｼﾞ",
     {"クラスチェンジを行います。", "クラスチェンジを行った場合、;15装備は全て外されます。",
      "また、;15受けた依頼はキャンセルされます。"}},
};
// This is the last index, not the count, so the loops over the options run up to and including it.
constexpr uint16_t LastOption = 2;

}  // namespace

void TBarnMenu::ClearMessage() {
  TMessageWindow* window = GetMessageWindow();
  // Help that is still waiting is dropped first; the clear command added next then empties the
  // text already shown.
  window->ClearCommands();
  window->AddCommand(smart_ptr<TEventCommand>(new TClearMessageCommand));
}

void TBarnMenu::QueueHelp() {
  ClearMessage();
  TMessageWindow* window = GetMessageWindow();
  for (const char* line : TopOptions[cursor].help) {
    if (line != nullptr) window->AddCommand(smart_ptr<TEventCommand>(new TMessageCommand(line, 1)));
  }
}

// Builds the options if they are missing, queues their slides on the first call and steps them on
// the later ones, then hands over to SelectTopMenu.
void TBarnMenu::OpenTopMenu() {
  TWindowList& windows = Windows("loot");
  TTextList& texts = Texts("loot");
  // Both tests are made before the loop, since the first entry added would make the list non-empty
  // and the other two options would never be built.
  const bool makeWindows = windows.empty(), makeTexts = texts.empty();
  for (size_t i = 0; i <= LastOption; ++i) {
    const float y = 96.0f + 32.0f * static_cast<float>(i);
    if (makeWindows) windows.emplace_back(TopOptions[i].window, "128x32", 64.0f, y, 0.0f, 0, SpriteMode);
    if (makeTexts) texts.emplace_back(TopOptions[i].text, 64.0f, y, 0.0f, 128.0f, 32.0f, 0);
  }
  // An empty textMoves means that the slides have not been queued yet. The options follow each
  // other with delays of 3, 6 and 9.
  if (slides.textMoves.empty()) {
    for (size_t i = 0; i <= LastOption; ++i) {
      SlideEntryBy("loot", i, -32.0f, 0.0f, i == 0 ? 1.0f : 0.5f, 10, static_cast<uint16_t>(3 * (i + 1)));
    }
    interfaceManager->menuCursor.MoveTo(32, 96);
    return;
  }
  if (StepSlides()) state = &TBarnMenu::SelectTopMenu;
}

void TBarnMenu::SelectTopMenu() {
  bool moved = false;
  if (cursor < LastOption && VerticalPasses(ButtonDown)) {
    PlaySe(4);
    ++cursor;
    moved = true;
  } else if (cursor > 0 && VerticalPasses(ButtonUp)) {
    PlaySe(4);
    --cursor;
    moved = true;
  }
  // The help is queued after a move or when the flag asks for it. Queuing it in each frame would
  // clear the window over and over and the text could never finish.
  if (moved || BarnHelpPending != 0) {
    QueueHelp();
    BarnHelpPending = 0;
  }
  size_t i = 0;
  // Windows and texts are walked in step, so both lists must keep the order of TopOptions for a
  // text to fade with its own window.
  auto text = Texts("loot").begin();
  for (TMenuWindow& window : Windows("loot")) {
    const bool lit = i++ == cursor;
    StepHighlight(window.alpha, lit);
    if (text != Texts("loot").end()) StepHighlight((text++)->alpha, lit);
    if (lit) interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
  }
  if (CancelPasses()) {
    // The flag is set on each way out of this menu, so the help, cleared here, is queued again
    // when the menu is next shown.
    BarnHelpPending = 1;
    ClearMessage();
    PlaySe(3);
    state = &TBarnMenu::CloseTopMenu;
    return;
  }
  if (!DecidePasses()) return;
  if (cursor == 0) {
    ClearMessage();
    BarnHelpPending = 1;
    PlaySe(2);
    state = &TBarnMenu::OpenStorage;
    return;
  }
  // Option 0 has returned above, so the cursor is 1 for the skills or 2 for the class change.
  const ServiceState open = cursor == 1 ? BarnServices.openSkills : BarnServices.openClassChange;
  PlaySe(2);
  // The game files both services at start-up; a program that links the
  // storage keeper alone has none, and the top menu stays.
  if (open == nullptr) {
    vornSDK::Common::WriteLogLine(std::string(cursor == 1 ? "TBarnMenu skills" : "TBarnMenu class change") +
                                  ": no service is filed; the top menu stays");
    return;
  }
  // The message is cleared only once a service is known to exist; if the menu stays, its help
  // stays as well.
  ClearMessage();
  BarnHelpPending = 1;
  EnterService(open);
}

// Sends the options back out to the right, then sets done when the last slide has ended.
void TBarnMenu::CloseTopMenu() {
  if (IsIdleFrame()) {
    for (size_t i = 0; i <= LastOption; ++i) {
      SlideEntryBy("loot", i, 32.0f, 0.0f, 0.0f, 10, static_cast<uint16_t>(3 * (i + 1)));
    }
    return;
  }
  if (StepSlides()) done = true;
}
