// The event tests: the interface fixture (recording device, interface packs,
// sound effects 1 to 30 on the manual clock, the game font) with the shared
// input device and button tracker, a fresh event manager and message window,
// and the field running (stop flag clear). Scripts the tests register file
// probe commands into `trace`.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "frame_trace.h"
#include "interface_fixture.h"

namespace event_test {

class EventTest : public interface_test::InterfaceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The device's held buttons for the next frame, and the tracker after it.
  void Hold(uint32_t buttons);
  TMessageWindow& Window() { return *GetMessageWindow(); }

  FrameTrace trace;

 public:
  // The trace of the running test, for the scripts it registers.
  static FrameTrace* current;
};

}  // namespace event_test
