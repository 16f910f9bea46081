// The sample game's figures: solid models whose poses move their pieces, the
// motion lists that play those poses, and the cloth models (extension
// frames) whose nodes follow them.
//
// A figure is made of solids on the pieces of a rig. Every creature rig
// (the humanoid of the hero, the town's people, the golem, the guardian and
// the demon; the slime; the wyvern) has the same poses in the same order (CreaturePoses), so that one
// motion list serves every mesh of a character and the cloth model's pose
// numbers are the mesh's. The treasure chest has its own two poses.
//
//   figure    parts                      rig
//   hero      body hands gloves feet face humanoid (the face is hung on node 6)
//   person    whole                      humanoid, a colour per person
//   woman     whole                      a person in a skirt, with long hair
//   scholar   whole                      a person in a long robe and a round cap
//   informant whole                      a person in a hooded cloak
//   golem     whole                      humanoid of stone blocks
//   guardian  whole                      the golem's humanoid in armour, with shield and blade
//   demon     whole                      the golem's humanoid, horned, winged and tailed
//   slime     whole                      slime (a dome that squashes and hops)
//   wyvern    whole                      wyvern (wings, neck, tail)
//   chest     whole                      chest (a lid on a hinge)
//
// Motion styles name the poses a motion passes through, spread over its
// frames: "stand" (breathing), "walk", "run", "runstart", "swing" (raise and
// strike), "recover", "cast", "castend", "flinch", "fall", "lie", "getup",
// "kneel", "reach", "guard", "blink" (the face), "closed", "open", "opened".
// A humanoid's walk and run keep a sole on the floor in every frame: their
// poses stand the figure on its lower sole, and each stride passes through a
// pose with the legs together, so that the legs' blend from one step to the
// next does not lift both feet off the shadow beneath them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ani_writer.h"
#include "formats/exm_writer.h"
#include "sample_world/solid_shapes.h"

namespace vorn_tools {

// The colours of a figure, 0xRRGGBB, multiplied with its texture.
struct FigureColours {
  uint32_t main = 0xFFFFFF;   // clothes, skin of a monster
  uint32_t trim = 0xB8B8C0;   // trousers, belts, bands
  uint32_t skin = 0xF0C8A0;
  uint32_t hair = 0x503020;
  uint32_t eyes = 0x201810;
};

struct Figure {
  std::vector<RigPiece> rig;
  std::vector<Pose> poses;
  std::vector<Solid> solids;
};

// The poses every creature rig has, in order.
const std::vector<std::string>& CreaturePoses();

// The figure and part named (see the table above); std::invalid_argument
// names the known ones.
Figure MakeFigure(const std::string& figure, const std::string& part, const FigureColours& colours);
// The mesh's one subset is named after it with the draw order that follows
// the shadows of its render mode.
inline constexpr const char* FigureDrawOrder = "ORDER1";
MshMesh MakeFigureMsh(const std::string& name, const std::string& texture, const Figure& figure);

// People of one figure told apart by the texture they are drawn with: a
// palette figure takes its clothes, trim, skin and hair from the cells of its
// texture (a picture of fill=figure, one per person), so that a record's own
// texture dresses the figure without tinting its face. Its other solids
// (belt, eyes, mouth) keep their own colours over a white cell.
enum class FigureCell : uint8_t { Clothes, Trim, Skin, Hair, White };
inline constexpr uint32_t FigurePaletteSide = 16;  // pixels; cells of 4 x 4 in a 4 x 4 grid
inline constexpr uint32_t FigurePaletteCell = 4;
// The texture point at the middle of the cell.
std::array<float, 2> FigureCellTexel(FigureCell cell);
// The figures with a head and a face of their own: person, woman, scholar
// and informant.
bool IsFacedFigure(const std::string& figure);
// A faced figure drawn from the cells of its texture; std::invalid_argument
// for any other figure.
Figure MakePaletteFigure(const std::string& figure);

// The cloth model of a figure: nodes 0 to 7 posed with the figure's poses
// (0 the weapon hand, with the blade along the node's -z; 1 the other hand;
// 2 and 3 the feet; 4 the chest; 5 above the head; 6 the head, where the
// hero's face hangs; 7 the body's centre, fixed).
ExmFile MakeFigureCloth(const std::string& figure);

// One motion per frame count, each passing through the poses of its style
// (styles[n], "stand" where the list is short).
std::vector<AniMotion> MakeStyledMotions(const std::vector<uint16_t>& frameCounts,
                                         const std::vector<std::string>& styles);
// Whether a style of that name exists.
bool IsMotionStyle(const std::string& style);

}  // namespace vorn_tools
