/*
 * Serialises palette images singly or as a pack whose directory points at each record by its
 * offset from the pack's start.
 */
#include "formats/ptx_writer.h"

namespace vorn_tools {

Bytes MakePtxRecord(const PtxImage& image) {
  Bytes out;
  PutU32(out, image.type);
  PutU32(out, image.width);
  PutU32(out, image.height);
  for (uint32_t colour : image.palette) PutU32(out, colour);
  // Written as given, with no check against width x height.
  PutBytes(out, image.indices);
  if (PtxTypeHasAlpha(image.type)) PutBytes(out, image.alpha);
  return out;
}

Bytes MakePtxPack(const std::vector<PtxImage>& images, std::vector<uint32_t>* offsets) {
  size_t directorySize = 4;
  // Length word, name, NUL and offset word: a single image named "a" gives 4 + 4 + 1 + 1 + 4 = 14,
  // its record's offset.
  for (const PtxImage& image : images) directorySize += 4 + image.name.size() + 1 + 4;
  Bytes records;
  std::vector<uint32_t> at;
  for (const PtxImage& image : images) {
    // Taken before the record is appended, so it marks the record's start.
    at.push_back(static_cast<uint32_t>(directorySize + records.size()));
    PutBytes(records, MakePtxRecord(image));
  }
  Bytes out;
  PutU32(out, static_cast<uint32_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    PutU32(out, static_cast<uint32_t>(images[i].name.size() + 1));
    PutText(out, images[i].name);
    PutU8(out, 0);
    PutU32(out, at[i]);
  }
  PutBytes(out, records);
  if (offsets) *offsets = at;
  return out;
}

PtxImage MakeSolidPtxImage(const std::string& name, uint32_t type, uint32_t width, uint32_t height,
                           uint32_t colour, uint8_t alpha) {
  PtxImage image;
  image.name = name;
  image.type = type;
  image.width = width;
  image.height = height;
  image.palette[0] = colour;
  // Widening before the multiplication keeps the product from wrapping at 32 bits where size_t is
  // larger.
  image.indices.assign(static_cast<size_t>(width) * height, 0);
  if (PtxTypeHasAlpha(type)) image.alpha.assign(static_cast<size_t>(width) * height, alpha);
  return image;
}

}  // namespace vorn_tools
