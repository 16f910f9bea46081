// The storage keeper's "スキル": the skills and magic the hero has learned,
// read only. A carousel switches between スキル and 魔法, a list of 8 rows
// scrolls through the category's learned items (each category keeps where it
// was scrolled to until the screen opens again), and decide enters a detail
// view whose row cursor shows the detail panel of the entry under it. Six
// states of the menu (run as its service), each doing its set-up on a frame
// with no slide pending and the message window idle.
#pragma once

#include "Storage/TBarnMenu.h"

void OpenSkills(TBarnMenu& menu);
void BrowseSkills(TBarnMenu& menu);
void CloseSkills(TBarnMenu& menu);
void EnterSkillDetail(TBarnMenu& menu);
void BrowseSkillDetail(TBarnMenu& menu);
void LeaveSkillDetail(TBarnMenu& menu);
