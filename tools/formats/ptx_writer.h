// Texture packs (.ptx): an entry count, a directory of (length-prefixed name
// with its NUL, record offset), then one image record per entry: type, width,
// height, 256 palette entries (blue, green, red, unused), width x height
// palette indices, and for types 1 and 2 as many alpha bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct PtxImage {
  std::string name;
  uint32_t type = 0;  // 0 and 3 without alpha, 1 and 2 with an alpha plane
  uint32_t width = 0;
  uint32_t height = 0;
  // 0xUURRGGBB: stored little-endian, so blue first.
  std::array<uint32_t, 256> palette{};
  Bytes indices;  // width x height, first row first
  Bytes alpha;    // written only for types 1 and 2 (as given, even when short)
};

// Whether a type carries an alpha plane.
inline bool PtxTypeHasAlpha(uint32_t type) { return type == 1 || type == 2; }

// One image record (what a directory offset points at).
Bytes MakePtxRecord(const PtxImage& image);

// The whole pack, records in the order of `images` after the directory. The
// record offsets are put into `offsets` when it is given.
Bytes MakePtxPack(const std::vector<PtxImage>& images, std::vector<uint32_t>* offsets = nullptr);

// A solid-coloured image: every index 0, palette entry 0 = colour, alpha
// (for the alpha types) all `alpha`.
PtxImage MakeSolidPtxImage(const std::string& name, uint32_t type, uint32_t width, uint32_t height,
                           uint32_t colour, uint8_t alpha = 0xFF);

}  // namespace vorn_tools
