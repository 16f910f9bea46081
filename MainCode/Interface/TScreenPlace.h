// The place and opacity of a 2D element on the 640x480 virtual screen: the
// triple that a sprite move drives.
#pragma once

struct TScreenPlace {
  float x = 0.0f;
  float y = 0.0f;
  float alpha = 0.0f;
};
