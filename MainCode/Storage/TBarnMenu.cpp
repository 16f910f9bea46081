/*
 * Drives the menu frame by frame: Execute updates the shared markers and cursor, then calls the
 * state function stored in `state`, which may store a successor for the next frame. Screens find
 * their windows and texts by list name and index and queue motion in `slides`; a state has to call
 * StepSlides itself, since Execute does not advance them. When a state sets `done`, the same
 * Execute call gives control back to the field and empties the interface lists.
 */
#include "Storage/TBarnMenu.h"

#include <iterator>

#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Global/GameState.h"
#include "Input/MenuInput.h"
#include "Input/TButtonTracker.h"
#include "Sound/TSoundManager.h"
#include "Storage/BarnServices.h"

// Both pointers are null by constant initialisation, so filing a service from another file's
// start-up code cannot be overwritten later.
TBarnServices BarnServices;

namespace {

using vornSDK::VTL::smart_ptr;

// The markers stepped before the cursor, and the point marker after it.
constexpr size_t SteppedMarkers[] = {TInterfaceManager::LeftArrow,       TInterfaceManager::RightArrow,
                                     TInterfaceManager::SecondLeftArrow, TInterfaceManager::SecondRightArrow,
                                     TInterfaceManager::UpArrow,         TInterfaceManager::DownArrow};

// Room for the storage's four categories at their limit and a full bag, so
// that the collector never grows its space while the screen runs.
constexpr size_t ListingSpace = 4 * TItemManager::StorageLimit + 64;

}  // namespace

TBarnMenu::TBarnMenu() : itemManager(GetItemManager()), interfaceManager(GetInterfaceManager()) {
  listing.reserve(ListingSpace);
  // One row more than is shown: a ninth collected item is how the lists know that there is
  // something to scroll down to.
  for (Page* kept : {&page, &movedPage, &otherPage}) kept->reserve(PageRows + 1);
}

TBarnMenu::~TBarnMenu() {
  slides.markerMoves.clear();
  slides.textMoves.clear();
  slides.windowMoves.clear();
}

TButtonTracker& TBarnMenu::Tracker() const { return SharedButtonTracker[0]; }

bool TBarnMenu::Execute() {
  Tracker().Reset();
  if (!done) {
    // Written again on each running frame and set back to 1 only in the closing part below.
    FieldControlFlag = 0;
    for (size_t marker : SteppedMarkers) Marker(marker).Update();
    interfaceManager->menuActive = true;
    interfaceManager->menuCursor.Update();
    Marker(TInterfaceManager::PointArrow).Update();
    (this->*state)();
    // Tested again because the state just run may have ended the menu; the closing part then runs
    // in this same frame.
    if (!done) return false;
  }
  FieldControlFlag = 1;
  interfaceManager->menuActive = false;
  interfaceManager->ClearLists();
  TMessageWindow* window = GetMessageWindow();
  window->AddCommand(smart_ptr<TEventCommand>(new TClearMessageCommand));
  window->AddCommand(smart_ptr<TEventCommand>(new TMessageWindowFadeCommand(TMessageWindowFadeCommand::WindowAndPlate, 0)));
  return true;
}

bool TBarnMenu::IsIdleFrame() const { return !slides.Running() && !GetMessageWindow()->HasCommands(); }

bool TBarnMenu::DecidePasses() const { return FacilityDecidePasses(Tracker()); }
bool TBarnMenu::CancelPasses() const { return FacilityCancelPasses(Tracker()); }
bool TBarnMenu::VerticalPasses(uint32_t direction) const { return FacilityVerticalPasses(Tracker(), direction); }
bool TBarnMenu::SidewaysPasses(uint32_t direction) const { return FacilitySidewaysPasses(Tracker(), direction); }

// Clamps after each step, so 0.98 goes to 1.0 and not 1.03. An unlit entry already below 0.5 is
// left as it is.
void TBarnMenu::StepHighlight(float& alpha, bool lit) {
  if (lit && alpha < 1.0f) {
    alpha += 0.05f;
    if (alpha > 1.0f) alpha = 1.0f;
  } else if (!lit && alpha > 0.5f) {
    alpha -= 0.05f;
    if (alpha < 0.5f) alpha = 0.5f;
  }
}

void TBarnMenu::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }

namespace {

template <class List>
auto ElementAt(List& list, size_t n) -> decltype(&list.front()) {
  // The bound is checked before std::next, which must not step past the end.
  if (n >= list.size()) return nullptr;
  return &*std::next(list.begin(), static_cast<std::ptrdiff_t>(n));
}

}  // namespace

TMenuWindow* TBarnMenu::WindowAt(const char* list, size_t n) const { return ElementAt(Windows(list), n); }
TMenuText* TBarnMenu::TextAt(const char* list, size_t n) const { return ElementAt(Texts(list), n); }

void TBarnMenu::SlideListBy(const char* list, float dx, float dy, float alpha, uint16_t steps, uint16_t delay) {
  for (TMenuWindow& window : Windows(list)) SlideBy(window, dx, dy, alpha, steps, delay);
  for (TMenuText& text : Texts(list)) SlideBy(text, dx, dy, alpha, steps, delay);
}

void TBarnMenu::SlideEntryBy(const char* list, size_t n, float dx, float dy, float alpha, uint16_t steps,
                             uint16_t delay) {
  TMenuWindow* window = WindowAt(list, n);
  TMenuText* text = TextAt(list, n);
  // Moving one without the other would pull a row's window and text apart.
  if (window == nullptr || text == nullptr) return;
  SlideBy(*window, dx, dy, alpha, steps, delay);
  SlideBy(*text, dx, dy, alpha, steps, delay);
}
