#include "Event/TMessageWindow.h"

#include "Global/PartialNotice.h"
#include "VTL/smart_ptr.h"

namespace {
vornSDK::VTL::smart_ptr<TMessageWindow> messageWindow;
}

TMessageWindow::TMessageWindow() { LogPartialOnce("TMessageWindow", "nothing is shown yet"); }

TMessageWindow* GetMessageWindow() {
  if (!messageWindow) messageWindow = vornSDK::VTL::smart_ptr<TMessageWindow>(new TMessageWindow);
  return messageWindow.operator->();
}

void ReleaseMessageWindow() { messageWindow.reset(); }
