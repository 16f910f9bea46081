// The highlight of a column of menu rows, run every frame a screen waits for
// input: the lit row rises by 0.05 to full alpha and draws the menu cursor,
// the others sink by 0.05 to half.
#pragma once

#include <cstddef>

#include "Interface/TInterfaceManager.h"

// One window one frame toward lit (1.0) or dim (0.5); answers its alpha.
float StepHighlight(TMenuWindow& window, bool lit);

// The first `rows` windows and texts walked together (all of them for
// SIZE_MAX): row `lit` is lit and the cursor sent to its window, each text
// takes its window's alpha. Answers the lit window, or null when the column
// has no such row.
TMenuWindow* HighlightColumn(TInterfaceManager& ui, TWindowList& windows, TTextList& texts, size_t rows, size_t lit);
