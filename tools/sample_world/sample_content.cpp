/*
 * Makes the sample world's textures, meshes, sounds and music from manifest entries. Each maker
 * picks a branch by the entry's fill= or shape=, narrows the allowed options to those of that
 * branch, reads them with defaults and ranges, and hands plain values to the picture, mesh or
 * audio writers. CheckContentOptions comes before that with a wider list per kind, so an option
 * that is known but wrong for the chosen fill or shape is refused only when the content is made.
 * Sound and music share one tone generator and differ in the container around its samples.
 */
#include "sample_world/sample_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "formats/msh_writer.h"
#include "sample_world/figure_kit.h"
#include "sample_world/manifest_values.h"
#include "sample_world/pattern_textures.h"
#include "sample_world/plan_picture.h"
#include "sample_world/place_meshes.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_solids.h"
#include "formats/ogg_vorbis_writer.h"
#include "sample_world/picture_fills.h"
#include "sample_world/text_raster.h"
#include "formats/wav_writer.h"

namespace vorn_tools {

namespace {

double Number(const ManifestEntry& entry, const std::string& key, double fallback, double minimum, double maximum) {
  return ManifestNumber(entry, key, fallback, minimum, maximum);
}

// The fallback goes through the same parser as a written value, so it has to be a colour in
// manifest form, such as "#ffffff".
uint32_t Colour(const ManifestEntry& entry, const std::string& key, const std::string& fallback) {
  return ParseManifestColour(entry, key, entry.Option(key, fallback));
}

// An opaque material colour of 0x00RRGGBB.
std::array<float, 4> Emissive(uint32_t colour) {
  // Each byte is scaled from 0-255 to 0-1, so 0x00FF8000 becomes about 1, 0.502, 0 with an alpha
  // of 1.
  return {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f, 1.0f};
}

// In "64x32" the first strtoul stops at the x and the second starts just after it. The test then
// wants no text left over and both results within 1 to 2048. Meshes use this too, for the width
// and depth of a floor.
void Size(const ManifestEntry& entry, uint32_t& width, uint32_t& height) {
  const std::string text = entry.Required("size");
  char* end = nullptr;
  width = static_cast<uint32_t>(std::strtoul(text.c_str(), &end, 10));
  if (*end == 'x') height = static_cast<uint32_t>(std::strtoul(end + 1, &end, 10));
  if (*end != 0 || width == 0 || height == 0 || width > 2048 || height > 2048) {
    throw ManifestError(entry.place, entry.name + ": size=" + text + " is not WxH (1 to 2048 each)");
  }
}

// Mixes two 0x00RRGGBB colours channel by channel, giving from at step 0 and to at step = steps,
// which must not be 0. The channels are signed so that a falling one works: from 200 to 100 at
// step 51 of 255 is 200 - 5100 / 255 = 180.
uint32_t Blend(uint32_t from, uint32_t to, uint32_t step, uint32_t steps) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    const int c = a + (b - a) * static_cast<int>(step) / static_cast<int>(steps);
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}

// The image's palette and indices filled for a coverage or ramp index per pixel.
void RampPalette(PtxImage& image, uint32_t from, uint32_t to) {
  // Only the palette is written here; the caller sets the indices. Index 0 then shows from and
  // index 255 shows to, so a coverage level can serve directly as an index.
  for (uint32_t i = 0; i < 256; ++i) image.palette[i] = Blend(from, to, i, 255);
}

// Makes mono 16-bit samples, either for a list of notes that each last step= seconds or for one
// tone of length= seconds. When notes= is given, tone= and length= are not read.
std::vector<int16_t> MakeTones(const ManifestEntry& entry, uint32_t rate) {
  std::vector<double> notes;
  double step = 0;
  if (entry.Has("notes")) {
    for (const std::string& item : ManifestFields(entry.Required("notes"), ',')) {
      char* end = nullptr;
      const double hz = std::strtod(item.c_str(), &end);
      if (item.empty() || *end != 0 || hz < 0 || hz > 20000) {
        FailEntry(entry, "notes= is a list of frequencies in Hz, 0 for a rest");
      }
      notes.push_back(hz);
    }
    step = Number(entry, "step", 0.25, 0.01, 10);
  } else {
    notes.push_back(Number(entry, "tone", 440, 0, 20000));
    step = Number(entry, "length", 0.2, 0.01, 30);
  }
  const double volume = Number(entry, "volume", 0.4, 0, 1);
  // The whole list again and again: long music from a short line.
  const auto repeat = static_cast<size_t>(Number(entry, "repeat", 1, 1, 1000));
  // The copy is needed because inserting a vector's own range into itself is not allowed: growth
  // would invalidate the iterators being read.
  const std::vector<double> once = notes;
  for (size_t r = 1; r < repeat; ++r) notes.insert(notes.end(), once.begin(), once.end());
  // At the defaults for notes, 0.25 s at 22050 Hz is 5512 samples a note, the half sample being
  // dropped. The fade is then min(1378, 220) = 220 samples; the quarter-note limit keeps the two
  // fades of a very short note from meeting.
  const auto perNote = static_cast<size_t>(step * rate);
  const size_t fade = std::min<size_t>(perNote / 4, rate / 100);  // 10 ms, without clicks
  std::vector<int16_t> samples;
  samples.reserve(perNote * notes.size());
  for (double hz : notes) {
    for (size_t i = 0; i < perNote; ++i) {
      double envelope = 1.0;
      // The three terms are the level between the fades, the rise from the start and the fall to
      // the end; the smallest wins. With a fade of 220, sample 0 is silent, sample 110 is at half
      // and the last one is at 1/220.
      if (fade > 0) envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(perNote - i) / fade});
      // The phase starts again at 0 with each note, which the fade at both ends covers. A
      // frequency of 0 gives a sine of 0 throughout, and that is how a rest comes out silent.
      const double wave = std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
      samples.push_back(static_cast<int16_t>(std::lround(wave * envelope * volume * 32767.0)));
    }
  }
  return samples;
}

}  // namespace

// A colour that the entry does not name keeps the value FigureColours starts with, so the defaults
// are not repeated here.
FigureColours FigureColoursOf(const ManifestEntry& entry) {
  FigureColours set;
  const auto colour = [&](const char* key, uint32_t& value) {
    if (entry.Has(key)) value = ParseManifestColour(entry, key, entry.Option(key, ""));
  };
  colour("colour", set.main);
  colour("trim", set.trim);
  colour("skin", set.skin);
  colour("hair", set.hair);
  colour("eyes", set.eyes);
  return set;
}

// The texture and mesh lists are unions over many fills and shapes. An option that belongs to
// another fill or shape passes here and is refused by the narrower list in MakeTextureImage or
// MakeMeshModel, so a new option has to be added in both places.
void CheckContentOptions(const ManifestEntry& entry) {
  if (entry.kind == "texture") {
    entry.AllowOnly({"fill", "size", "colour", "alpha", "type", "from", "to", "direction", "text", "background",
                     "height", "font", "rows", "box", "border", "width", "radius", "open", "thickness", "outline",
                     "cell", "rays", "blend", "symbol", "ink", "cells", "plan", "align", "trim", "skin", "hair"});
  } else if (entry.kind == "mesh") {
    entry.AllowOnly({"texture", "shape", "subset", "size", "height", "origin", "pairs", "walls", "shapes", "floor",
                     "wall", "tile", "emissive", "area", "thickness", "trim", "doors", "pieces", "ways",
                     "forms", "part", "body", "camera", "hit", "inset", "split"});
    // A place's plan is laid out at load, so that a fault in it is found before anything is written.
    if (entry.Option("shape", "") == "place") ManifestRoomSolids(entry);
  } else if (entry.kind == "sound" || entry.kind == "music") {
    entry.AllowOnly({"tone", "length", "notes", "step", "volume", "rate", "repeat"});
  }
}

// Fills of the shape group leave early with an image made elsewhere. The others share one image
// whose indices start at 0, so a fill of a single colour needs only palette[0] and, where the type
// has one, an alpha plane.
PtxImage MakeTextureImage(const ManifestEntry& entry, const std::string& imageName) {
  uint32_t width = 0, height = 0;
  Size(entry, width, height);
  const std::string fill = entry.Required("fill");
  if (IsShapeFill(fill)) return MakeShapedTexture(entry, imageName, width, height);
  PtxImage image;
  image.name = imageName;
  image.width = width;
  image.height = height;
  image.indices.assign(static_cast<size_t>(width) * height, 0);
  if (fill == "flat") {
    entry.AllowOnly({"fill", "size", "colour", "alpha", "type"});
    const auto alpha = static_cast<uint8_t>(Number(entry, "alpha", 255, 0, 255));
    // Without type=, an alpha below 255 selects type 1 and full alpha type 0. A type given in the
    // entry wins, and the alpha plane is filled only if that type has one.
    image.type = static_cast<uint32_t>(Number(entry, "type", alpha == 255 ? 0 : 1, 0, 3));
    image.palette[0] = Colour(entry, "colour", "#ffffff");
    if (PtxTypeHasAlpha(image.type)) image.alpha.assign(image.indices.size(), alpha);
  } else if (fill == "figure") {
    // A person's colours for a palette figure: clothes, trim, skin and hair
    // in the first four cells, white in the others.
    entry.AllowOnly({"fill", "size", "colour", "trim", "skin", "hair"});
    if (width != FigurePaletteSide || height != FigurePaletteSide) {
      throw ManifestError(entry.place, entry.name + ": fill=figure is " + std::to_string(FigurePaletteSide) + "x" +
                                           std::to_string(FigurePaletteSide));
    }
    const FigureColours set = FigureColoursOf(entry);
    image.palette[static_cast<size_t>(FigureCell::Clothes)] = set.main;
    image.palette[static_cast<size_t>(FigureCell::Trim)] = set.trim;
    image.palette[static_cast<size_t>(FigureCell::Skin)] = set.skin;
    image.palette[static_cast<size_t>(FigureCell::Hair)] = set.hair;
    image.palette[static_cast<size_t>(FigureCell::White)] = 0xFFFFFF;
    const uint32_t across = FigurePaletteSide / FigurePaletteCell;
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        // Cells are numbered from the top left, row by row. Any cell numbered past White is held
        // at White, so the rest of the picture uses that one palette entry.
        const uint32_t cell = (y / FigurePaletteCell) * across + x / FigurePaletteCell;
        image.indices[static_cast<size_t>(y) * width + x] =
            static_cast<uint8_t>(std::min<uint32_t>(cell, static_cast<uint32_t>(FigureCell::White)));
      }
    }
  } else if (fill == "gradient") {
    entry.AllowOnly({"fill", "size", "from", "to", "direction", "type"});
    image.type = static_cast<uint32_t>(Number(entry, "type", 0, 0, 3));
    RampPalette(image, Colour(entry, "from", "#000000"), Colour(entry, "to", "#ffffff"));
    const std::string direction = entry.Option("direction", "down");
    if (direction != "down" && direction != "right") {
      throw ManifestError(entry.place, entry.name + ": direction= is down or right");
    }
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        const uint32_t along = direction == "down" ? y : x, span = direction == "down" ? height : width;
        // Dividing by span - 1 makes the last row or column reach exactly 255: a height of 5 gives
        // the indices 0, 63, 127, 191 and 255. A span of 1 would divide by zero, so it takes index
        // 0.
        image.indices[static_cast<size_t>(y) * width + x] =
            static_cast<uint8_t>(span > 1 ? along * 255 / (span - 1) : 0);
      }
    }
    if (PtxTypeHasAlpha(image.type)) image.alpha.assign(image.indices.size(), 0xFF);
  } else if (fill == "text") {
    entry.AllowOnly({"fill", "size", "text", "colour", "background", "height", "font", "type", "rows", "align"});
    // With rows=px the text's lines ("|" between them) stand in bands of that
    // height, one under the other.
    const uint32_t band = static_cast<uint32_t>(Number(entry, "rows", height, 1, height));
    // The game's own face unless told otherwise (the literal is already code page 932).
    const std::string face = entry.Has("font") ? ToCp932(entry.Option("font", ""), entry.place) : "ＭＳ ゴシック";
    const int pixels = static_cast<int>(Number(entry, "height", std::min<uint32_t>(band, 16), 4, 256));
    const std::string background = entry.Option("background", "none");
    const uint32_t colour = Colour(entry, "colour", "#ffffff");
    const std::string alignName = entry.Option("align", "left");
    if (alignName != "left" && alignName != "centre") {
      throw ManifestError(entry.place, entry.name + ": align= is left or centre");
    }
    const TextAlign align = alignName == "centre" ? TextAlign::Centre : TextAlign::Left;
    TextCoverage coverage;
    try {
      coverage.width = width;
      coverage.height = height;
      coverage.levels.assign(static_cast<size_t>(width) * height, 0);
      // Split before the conversion: "|" may be a trail byte in code page 932.
      const std::string utf8 = entry.Required("text");
      size_t start = 0;
      // With height 64 and rows=16 the bands start at 0, 16, 32 and 48; "A|B" fills the first two
      // and the rest stay at 0. Lines beyond the last full band are left out, so without rows=
      // only the text before the first "|" is drawn. After the last line start is size + 1, which
      // ends the loop.
      for (uint32_t top = 0; top + band <= height && start <= utf8.size(); top += band) {
        const size_t cut = std::min(utf8.find('|', start), utf8.size());
        const TextCoverage line =
            RenderTextCoverage(ToCp932(utf8.substr(start, cut - start), entry.place), face, pixels, width, band,
                               DefaultTextMargin, align);
        std::copy(line.levels.begin(), line.levels.end(), coverage.levels.begin() + static_cast<size_t>(top) * width);
        start = cut + 1;
      }
    } catch (const std::exception& error) {
      throw ManifestError(entry.place, entry.name + ": " + error.what());
    }
    if (background == "none") {
      // One colour, the text's shape in the alpha plane.
      image.type = static_cast<uint32_t>(Number(entry, "type", 1, 0, 3));
      // The indices are still all 0, so every pixel has this one colour and only the alpha levels
      // draw the letters.
      image.palette[0] = colour;
      image.alpha = coverage.levels;
    } else {
      image.type = static_cast<uint32_t>(Number(entry, "type", 0, 0, 3));
      RampPalette(image, Colour(entry, "background", "#000000"), colour);
      // The levels become indices into the ramp from background to text colour, so partly covered
      // edge pixels get a mixed colour without needing alpha.
      image.indices = coverage.levels;
      if (PtxTypeHasAlpha(image.type)) image.alpha.assign(image.indices.size(), 0xFF);
    }
  } else if (IsPatternFill(fill)) {
    FillPatternImage(entry, image);
  } else {
    throw ManifestError(entry.place, entry.name + ": fill=" + fill +
                                         " is not flat, figure, gradient, text, frame, disc, ring, diamond, arrow, hand, "
                                         "checker, grid, spark, icon, tiles, bricks, planks, blob, haze, beam or streak");
  }
  return image;
}

// Looks through all containers for the mesh entry named by plan=, which may stand before or after
// the texture. The first mesh of that name decides: one of another shape throws rather than
// letting the search go on. Errors raised here name the texture entry, not the mesh.
PtxImage MakePlanTexture(const Manifest& manifest, const ManifestEntry& entry, const std::string& imageName) {
  uint32_t width = 0, height = 0;
  Size(entry, width, height);
  const std::string plan = entry.Required("plan");
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& mesh : container.entries) {
      if (mesh.kind != "mesh" || mesh.name != plan) continue;
      const std::string shape = mesh.Option("shape", "quad");
      if (shape != "solid" && shape != "place") {
        throw ManifestError(entry.place, entry.name + ": plan=" + plan + " is not a shape=solid or shape=place mesh");
      }
      try {
        return MakePlanImage(imageName, width, height,
                             shape == "place" ? ManifestRoomSolids(mesh) : ManifestSolids(mesh, "shapes"),
                             Colour(entry, "background", "#000000"));
      } catch (const std::invalid_argument& error) {
        throw ManifestError(entry.place, entry.name + ": " + error.what());
      }
    }
  }
  throw ManifestError(entry.place, entry.name + ": plan=" + plan + " names no mesh entry");
}

// Names, subsets and textures are converted to code page 932 before they reach the mesh makers.
// The same option can differ by shape: height= is the wall height of a chip but the floor's level
// for floor and room, and walls= is a set of sides for a chip but a height for a room.
MshMesh MakeMeshModel(const ManifestEntry& entry) {
  const std::string shape = entry.Option("shape", "quad");
  const std::string stem = entry.name.substr(0, entry.name.rfind('.'));
  if (shape == "quad") {
    entry.AllowOnly({"texture", "shape", "subset"});
    return MakeQuadMsh(ToCp932(stem, entry.place), ToCp932(entry.Option("subset", "quad"), entry.place),
                       ToCp932(entry.Required("texture"), entry.place));
  }
  if (shape == "strip") {
    entry.AllowOnly({"texture", "shape", "subset", "pairs"});
    const auto pairs = static_cast<uint16_t>(Number(entry, "pairs", 22, 2, 1000));
    return MakeStripMsh(ToCp932(stem, entry.place), ToCp932(entry.Option("subset", "strip"), entry.place),
                        ToCp932(entry.Option("texture", ""), entry.place), pairs);
  }
  if (shape == "solid") {
    entry.AllowOnly({"texture", "shape", "subset", "shapes", "emissive", "forms", "part", "body", "camera", "hit"});
    MshMesh mesh = MakeSolidMsh(ToCp932(stem, entry.place), ToCp932(entry.Option("subset", "OPAQUE"), entry.place),
                                ToCp932(entry.Option("texture", ""), entry.place), ManifestSolids(entry, "shapes"));
    // A mesh drawn by a pass that multiplies its colours by the emissive
    // colour (a weapon in the hand) needs white to show its own colours.
    if (entry.Has("emissive")) mesh.subsets[0].material.emissive = Emissive(Colour(entry, "emissive", ""));
    return mesh;
  }
  if (shape == "place") {
    entry.AllowOnly({"texture", "shape", "subset", "area", "height", "thickness", "floor", "wall", "trim", "tile",
                     "doors", "pieces", "shapes", "ways", "split", "forms", "body", "camera", "hit"});
    try {
      return MakeSolidMsh(ToCp932(stem, entry.place), ToCp932(entry.Option("subset", "OPAQUE"), entry.place),
                          ToCp932(entry.Option("texture", ""), entry.place), ManifestRoomSolids(entry));
    } catch (const std::invalid_argument& error) {
      throw ManifestError(entry.place, entry.name + ": " + error.what());
    }
  }
  if (shape == "chip") {
    entry.AllowOnly({"texture", "shape", "subset", "size", "walls", "height", "floor", "wall", "tile", "shapes", "inset",
                     "forms", "part", "body", "camera", "hit"});
    ChipLook look;
    uint32_t width = 4, depth = 4;
    if (entry.Has("size")) Size(entry, width, depth);
    look.width = static_cast<float>(width);
    look.depth = static_cast<float>(depth);
    look.walls = entry.Option("walls", "");
    // An empty walls= passes, since no character is outside the set. The order of the letters does
    // not matter to this test.
    if (look.walls.find_first_not_of("nsew") != std::string::npos) {
      throw ManifestError(entry.place, entry.name + ": walls= is any of n, s, e and w (\"nw\"), not " + look.walls);
    }
    look.wallHeight = static_cast<float>(Number(entry, "height", 2.5, 0.1, 100));
    look.floorColour = Colour(entry, "floor", "#ffffff");
    look.wallColour = Colour(entry, "wall", "#ffffff");
    look.tile = static_cast<float>(Number(entry, "tile", 0.5, 0.01, 100));
    look.inset = static_cast<float>(Number(entry, "inset", 0, 0, 2));
    const std::vector<Solid> solids = entry.Has("shapes") ? ManifestSolids(entry, "shapes") : std::vector<Solid>{};
    return MakeChipMsh(ToCp932(stem, entry.place), ToCp932(entry.Option("subset", "OPAQUE"), entry.place),
                       ToCp932(entry.Option("texture", ""), entry.place), look, solids);
  }
  // This comes before the shared option list below, so that a misspelt shape is reported as such
  // and not as an option that does not fit.
  if (shape != "floor" && shape != "room") {
    throw ManifestError(entry.place, entry.name + ": shape= is quad, floor, room, strip, solid, chip or place");
  }
  entry.AllowOnly({"texture", "shape", "subset", "size", "height", "origin", "walls"});
  if (shape == "floor" && entry.Has("walls")) throw ManifestError(entry.place, entry.name + ": walls= needs shape=room");
  uint32_t width = 4, depth = 4;
  if (entry.Has("size")) Size(entry, width, depth);
  const std::string origin = entry.Option("origin", "corner");
  if (origin != "corner" && origin != "centre") throw ManifestError(entry.place, entry.name + ": origin= is corner or centre");
  const float x0 = origin == "corner" ? 0.0f : -0.5f * width;
  // The cast comes before the minus because negating the unsigned depth would wrap round. For
  // size=6x4, origin=corner covers x 0 to 6 and z -4 to 0, while centre covers x -3 to 3 and z -2
  // to 2.
  const float z0 = origin == "corner" ? -static_cast<float>(depth) : -0.5f * depth;
  const auto y = static_cast<float>(Number(entry, "height", 0, -1000, 1000));
  const std::string meshName = ToCp932(stem, entry.place);
  const std::string subset = ToCp932(entry.Option("subset", "OPAQUE"), entry.place);
  const std::string texture = ToCp932(entry.Option("texture", ""), entry.place);
  if (shape == "room") {
    const auto walls = static_cast<float>(Number(entry, "walls", 2, 1, 1000));
    return MakeRoomMsh(meshName, subset, texture, x0, z0, x0 + width, z0 + depth, y, walls);
  }
  return MakeFloorMsh(meshName, subset, texture, x0, z0, x0 + width, z0 + depth, y);
}

// The same rate goes to the tone generator and to the wave header; if they differed, both pitch
// and length would change on playback.
Bytes MakeSoundFile(const ManifestEntry& entry) {
  entry.AllowOnly({"tone", "length", "notes", "step", "volume", "rate", "repeat"});
  const auto rate = static_cast<uint32_t>(Number(entry, "rate", 22050, 8000, 48000));
  return MakePcmWave(1, rate, 16, Pcm16Bytes(MakeTones(entry, rate)));
}

Bytes MakeMusicFile(const ManifestEntry& entry) {
  entry.AllowOnly({"tone", "length", "notes", "step", "volume", "rate", "repeat"});
  const auto rate = static_cast<uint32_t>(Number(entry, "rate", 22050, 8000, 48000));
  // MakeTones runs inside the try as well, so its errors also pass through the handler and come
  // out as a ManifestError for this entry.
  try {
    return EncodeOggVorbis(1, rate, MakeTones(entry, rate), 0.1f);
  } catch (const std::exception& error) {
    throw ManifestError(entry.place, entry.name + ": " + error.what());
  }
}

}  // namespace vorn_tools
