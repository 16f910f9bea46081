/*
 * Gives each test fresh input, menus and event state, and undoes them in TearDown so that the
 * globals do not leak between tests.
 */
#include "event_fixture.h"

#include "Event/FieldMenuFactory.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Menu/InstallFieldMenus.h"

using namespace vornSDK;

namespace event_test {

FrameTrace* EventTest::current = nullptr;

void EventTest::SetUp() {
  InterfaceTest::SetUp();
  SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  SharedButtonTracker = VTL::smart_ptr<TButtonTracker>(new TButtonTracker(SharedInput.get()));
  FieldStopFlag = 0;
  GameOverFlag = 0;
  ReleaseEventManager();
  ReleaseMessageWindow();
  InstallFieldMenus();
  current = &trace;
}

void EventTest::TearDown() {
  current = nullptr;
  ReleaseEventManager();
  FieldMenuFactory = TFieldMenuFactory();
  ReleaseMessageWindow();
  FieldStopFlag = 0;
  // The tracker was built on a plain pointer to the input, so it goes first.
  SharedButtonTracker.reset();
  SharedInput.reset();
  InterfaceTest::TearDown();
}

void EventTest::Hold(uint32_t buttons) {
  // Moves the current buttons into the previous slot before the tracker updates, so a button held
  // over two calls appears in both slots.
  SharedInput->buttonHistory[1] = SharedInput->buttonHistory[0];
  SharedInput->buttonHistory[0] = buttons;
  SharedButtonTracker->Update();
}

}  // namespace event_test
