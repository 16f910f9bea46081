// One page of the status window while its builder fills it: the page's window
// and text lists ("status_<page>"), emptied when the page is taken, its frame
// and its lines, every element at alpha 0 for the screen to reveal.
#pragma once

#include <cstdint>
#include <string>

#include "Interface/TInterfaceManager.h"

class TPauseMenu;

namespace pause_page {

// "status_<page>".
std::string PageListName(uint32_t page);

class TPageLists {
 public:
  explicit TPageLists(uint32_t page);

  // The page's frame, first of its windows.
  void AddFrame();
  // A white line drawn from its point.
  void AddText(const std::string& text, float x, float y);

  TWindowList& windows;
  TTextList& texts;
};

// Every window and text of the page: from `dx` beside its place at alpha 0 to
// its place at alpha 1.
void SlidePageIn(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay);
// Every window and text of the page: from its place at alpha 1 to `dx` beside
// it at alpha 0.
void SlidePageOut(TPauseMenu& menu, uint32_t page, float dx, uint16_t steps, uint16_t delay);
// The status window's header at (272, 80), alpha 0: the "160x32" frame and the
// current class's name centred in it, alone in the lists "status".
void MakeHeader();

}  // namespace pause_page
