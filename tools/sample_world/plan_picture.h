// A map's plan for its minimap: the solids of a mesh seen from straight
// above, each pixel the colour of the highest face over its middle. The
// picture's top-left corner is the world's origin and it runs 8 pixels to a
// unit along +x (to the right) and along -z (down), as the town minimap lays
// the hero on it; what lies at negative x or positive z is off the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ptx_writer.h"
#include "sample_world/solid_shapes.h"

namespace vorn_tools {

inline constexpr float PlanPixelsPerUnit = 8.0f;

// Palette entry 0 is the background; each solid colour takes the next one
// the first time it shows. More than 255 colours throw std::invalid_argument.
PtxImage MakePlanImage(const std::string& name, uint32_t width, uint32_t height, const std::vector<Solid>& solids,
                       uint32_t background);

}  // namespace vorn_tools
