// The storage keeper's "ｸﾗｽﾁｪﾝｼﾞ": the hero's open classes as a list of 8
// rows with each class's own level (scrolling when more are open), the
// details of the class under the cursor, and on decide the change to it:
// the equipment comes off, the allies take the hero's new level and an
// accepted request not yet cleared is cancelled. In the timed extra dungeon
// the change makes a new extra-dungeon copy, and is refused once the run has
// changed floor. Three states of the menu (run as its service), each doing
// its set-up on a frame with no slide pending and the message window idle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Status/TClassRecord.h"
#include "Storage/TBarnMenu.h"

void OpenClassChange(TBarnMenu& menu);
void SelectClass(TBarnMenu& menu);
void CloseClassChange(TBarnMenu& menu);

// The open classes in ascending class bit, `skip` passed over and at most
// `count` kept (one more than a page shows, to know whether more follow).
using ClassPage = std::vector<const TClassRecord*>;
void ListOpenClasses(ClassPage& page, uint32_t skip, uint16_t count);
// The class's five detail lines (name, magic and weapon levels, three lines
// of text) appended to the list, laid out from (x0, y0), at alpha 0.
void BuildClassDetail(TBarnMenu& menu, const std::string& list, uint32_t classBit, int32_t x0, int32_t y0);
// The same at the screen's place, shown at once or faded in (or out) in
// place over 3 frames after the delay.
void ShowClassDetail(TBarnMenu& menu, const std::string& list, uint32_t classBit, bool fadeIn, uint16_t delay,
                     bool animate);
// A class list row: "　", the name padded to 16, two spaces, the level in 5, "Lv".
std::string ClassRowText(const TClassRecord& record);
