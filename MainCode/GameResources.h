// The program's own resources: its string table (1 the version "1", 2 the
// chapter title, 3 "1"), which another chapter's carry-over reads as this
// chapter's version. Registered once, before the window exists.
#pragma once

void RegisterGameResources();
