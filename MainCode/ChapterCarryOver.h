// What a load takes over from another chapter's save (its story flags and how
// far its hero has come), as event flags.
#pragma once

// The end of every load; a missing other chapter changes nothing.
void ApplyChapterCarryOver();
