// Texture entries drawn with the picture kit: the fills with shape.
//   frame:   [colour=#inner] [alpha=inner 0-255] [border=#rrggbb] [width=px] [radius=px]
//   disc, diamond: [colour=] [alpha=]      ring: [colour=] [alpha=] [thickness=px]
//   arrow, hand: [direction=left|right|up|down] [colour=] [outline=#rrggbb]
//   checker: [from=] [to=] [cell=px]       grid: [colour=line] [background=] [cell=px]
//   spark:   [colour=] [rays=0|4|8]        icon: symbol=<name> [colour=disc] [ink=]
//   every one: [box=x,y,w,h] (where in the picture the shape stands; the
//   whole picture by default, the rest transparent) [type=0-3]
#pragma once

#include <string>

#include "formats/ptx_writer.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

bool IsShapeFill(const std::string& fill);

PtxImage MakeShapedTexture(const ManifestEntry& entry, const std::string& imageName, uint32_t width,
                           uint32_t height);

}  // namespace vorn_tools
