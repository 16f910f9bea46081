// Patterned textures of the sample's places and effects, each from one
// texture entry's options:
//
//   fill=tiles  from=#mortar to=#stone [cells=4]   square slabs in mortar, each a little lighter or darker
//   fill=bricks from=#mortar to=#brick [cells=4]   rows of bricks, every other row shifted by half a brick
//   fill=planks from=#grain to=#wood [cells=4]     boards side by side with a grain
//   fill=streak colour=#rrggbb                     the blade trail: bright along v's middle, fading to clear
//                                                  toward both ends of u and across v
//   fill=blob   colour=#rrggbb                     the colour throughout, opaque in the middle, clear at the rim
//   fill=beam   colour=#rrggbb                     a column of light: clear at the top (v 0), bright at the bottom
//   fill=haze   colour=#rrggbb                     a picture's frame of mist: clear over the middle, thickening
//                                                  softly toward the rim and darkest in the corners
#pragma once

#include <string>

#include "formats/ptx_writer.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

bool IsPatternFill(const std::string& fill);
// Fills the image (its name, width and height set) as the entry's fill says.
void FillPatternImage(const ManifestEntry& entry, PtxImage& image);

}  // namespace vorn_tools
