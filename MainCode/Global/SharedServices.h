// The process-wide services the start-up builds once and every subsystem
// reaches.
#pragma once

#include <cstdint>

// The glyph cache of the game font: every interface and menu text is drawn
// with it.
extern uint32_t GameFontId;
