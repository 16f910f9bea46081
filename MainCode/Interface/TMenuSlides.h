// The slide lists of a menu screen over the interface's own elements.
#pragma once

#include "Interface/TArrowMarker.h"
#include "Interface/TMenuWindow.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSlideLists.h"

using TMenuSlides = TSlideLists<TMenuWindow, TMenuText, TArrowMarker>;
