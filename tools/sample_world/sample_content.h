// The generated art and sound of the sample game, each made from one manifest
// entry's options: flat, gradient and text textures, quad meshes, tones as WAV
// sounds and as Ogg Vorbis music. Option errors name the manifest line.
#pragma once

#include <string>

#include "formats/byte_buffer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "sample_world/figure_kit.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// Refuses option keys that no entry of its kind knows (at load, so that the
// check finds a misspelt key before anything is generated).
void CheckContentOptions(const ManifestEntry& entry);

// texture <pack.ptx/entry> size=WxH fill=flat|gradient|text ...
//   flat:     colour=#rrggbb [alpha=0-255]
//   gradient: from=#rrggbb to=#rrggbb [direction=down|right]
//   text:     text="..." [colour=#rrggbb] [background=#rrggbb|none] [height=px] [font="face"]
//   [type=0-3] the pack's image type (default 0, 1 where alpha is needed)
PtxImage MakeTextureImage(const ManifestEntry& entry, const std::string& imageName);

// texture <pack.ptx/entry> fill=plan plan=<name.msh> size=WxH [background=#rrggbb]
//   the plan of a shape=solid mesh entry seen from above (sample_world/plan_picture.h),
//   the town minimap's picture
PtxImage MakePlanTexture(const Manifest& manifest, const ManifestEntry& entry, const std::string& imageName);

// mesh <name.msh> texture=<pack.ptx/entry> [shape=quad] [subset=name]
// mesh <name.msh> shape=floor [size=WxD] [height=y] [origin=corner|centre] [texture=] [subset=OPAQUE]
//   a flat floor facing up; "corner" puts it over x 0..W, z -D..0 (a map
//   chip's square before it is placed)
// (shape=room, strip, solid, chip and place as the manifests' README gives them;
// place: the room kit, sample_world/room_entries.h)
MshMesh MakeMeshModel(const ManifestEntry& entry);

// The colours an entry gives a figure (colour= the clothes, trim=, skin=,
// hair=, eyes=): a person's colour set (a texture of fill=figure) or a figure
// model entry; the figure kit's own where it gives none.
FigureColours FigureColoursOf(const ManifestEntry& entry);

// sound <name.wav> and music <name.ogg>:
//   tone=Hz length=seconds, or notes=Hz,Hz,... step=seconds
//   [volume=0-1] [rate=Hz]
Bytes MakeSoundFile(const ManifestEntry& entry);
Bytes MakeMusicFile(const ManifestEntry& entry);

}  // namespace vorn_tools
