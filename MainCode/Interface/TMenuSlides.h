// The slide lists of a menu screen over the interface's own elements.
#pragma once

#include "Interface/TArrowMarker.h"
#include "Interface/TMenuWindow.h"
#include "MenuKit/TMenuText.h"
#include "MenuKit/TSlideLists.h"

using TMenuSlides = TSlideLists<TMenuWindow, TMenuText, TArrowMarker>;

// The list of a screen's slides that moves the element's kind.
inline std::list<TMenuSlides::WindowMove>& MovesOf(TMenuSlides& slides, TMenuWindow&) { return slides.windowMoves; }
inline std::list<TMenuSlides::TextMove>& MovesOf(TMenuSlides& slides, TMenuText&) { return slides.textMoves; }
inline std::list<TMenuSlides::MarkerMove>& MovesOf(TMenuSlides& slides, TArrowMarker&) { return slides.markerMoves; }

// Slides of one element, decelerating unless the mode says otherwise: by an
// offset from where it stands, or from a place it is put at first.
template <class Element>
void SlideBy(TMenuSlides& slides, Element& element, float dx, float dy, float alpha, uint16_t steps, uint16_t delay,
             uint16_t mode = 1) {
  MovesOf(slides, element).push_back(TSpriteMove<Element>().SetOffset(&element, dx, dy, alpha, steps, delay, mode));
}
template <class Element>
void SlideFrom(TMenuSlides& slides, Element& element, float x0, float y0, float alpha0, float x1, float y1,
               float alpha1, uint16_t steps, uint16_t delay, uint16_t mode = 1) {
  MovesOf(slides, element)
      .push_back(TSpriteMove<Element>().Set(&element, x0, y0, alpha0, x1, y1, alpha1, steps, delay, mode));
}
