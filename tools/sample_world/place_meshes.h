// The meshes of the sample's places: a map chip's square of floor with walls
// standing on the sides it names, facing inward (so that a camera outside the
// walls sees through them), floor and walls with the texture repeated at one
// scale so that walking over them shows, and any solids standing on it.
#pragma once

#include <string>
#include <vector>

#include "formats/msh_writer.h"
#include "sample_world/solid_shapes.h"

namespace vorn_tools {

struct ChipLook {
  float width = 4, depth = 4;  // over x 0..width, z -depth..0
  std::string walls;           // any of n (z = 0), s (z = -depth), w (x = 0), e (x = width)
  float wallHeight = 2.5f;
  uint32_t floorColour = 0xFFFFFF, wallColour = 0xFFFFFF;
  float tile = 0.5f;  // texture repeats per unit
  // The walls stand this far into the square, reach as far past its corners
  // and as far higher: a camera form's clearance (place_forms.h).
  float inset = 0;
};

MshMesh MakeChipMsh(const std::string& name, const std::string& subset, const std::string& texture,
                    const ChipLook& look, const std::vector<Solid>& solids = {});

}  // namespace vorn_tools
