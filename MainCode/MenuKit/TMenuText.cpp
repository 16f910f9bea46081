/*
 * Two constructors fill a line through their initialiser lists; a member left out keeps its class
 * default, so one has no box and the other is white.
 */
#include "MenuKit/TMenuText.h"

TMenuText::TMenuText(const std::string& text, float red, float green, float blue, float alpha, int32_t x, int32_t y,
                     uint32_t tag)
    : text(text), red(red), green(green), blue(blue), alpha(alpha), x(static_cast<float>(x)),
      y(static_cast<float>(y)), tag(tag) {}

TMenuText::TMenuText(const std::string& text, float x, float y, float alpha, float width, float height, uint32_t tag)
    : text(text), alpha(alpha), x(x), y(y), width(width), height(height), tag(tag) {}
