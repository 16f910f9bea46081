/*
 * Reads and writes binary PPM pictures and compares a drawn picture with a stored one. A
 * comparison first keeps the drawing, then either stores it as the new golden picture and skips,
 * or loads the stored one, checks the size and counts the pixels that differ.
 */
#include "support/golden_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vorn_test {

bool ReadPicture(const std::string& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255) return false;
  // Takes the one whitespace byte after the maximum, where formatted reading stops; left in, it
  // would shift every colour by a byte.
  in.get();
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  for (D3DCOLOR& c : picture.pixels) {
    unsigned char rgb[3];
    if (!in.read(reinterpret_cast<char*>(rgb), 3)) return false;
    // The file has no alpha, so each pixel becomes opaque: bytes 12 34 56 (hex) give 0xFF123456.
    c = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }
  return true;
}

void WritePicture(const std::string& path, const Picture& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  for (D3DCOLOR c : picture.pixels) {
    const char rgb[3] = {static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                         static_cast<char>(c & 0xFF)};
    out.write(rgb, 3);
  }
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

void KeepPicture(const Picture& picture, const std::string& artefactName) {
  if (const char* artefacts = std::getenv("VORN_TEST_ARTIFACTS"); artefacts && *artefacts)
    WritePicture(std::string(artefacts) + "/" + artefactName, picture);
}

bool PixelsDiffer(D3DCOLOR a, D3DCOLOR b, int channelTolerance) {
  // Shifts 0, 8 and 16 cover blue, green and red; alpha is left out because a stored picture
  // always reads back as FF.
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > channelTolerance)
      return true;
  }
  return false;
}

void ExpectMatchesGolden(const Picture& drawn, const std::string& goldenPath, const std::string& artefactName,
                         PictureTolerance tolerance) {
  KeepPicture(drawn, artefactName);
  if (const char* update = std::getenv("VORN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WritePicture(goldenPath, drawn);
    GTEST_SKIP() << "stored " << goldenPath;
  }
  Picture stored;
  ASSERT_TRUE(ReadPicture(goldenPath, stored)) << "no stored picture at " << goldenPath;
  // The sizes must agree before the loop, which uses the drawing's index on the stored pixels too.
  ASSERT_EQ(stored.width, drawn.width);
  ASSERT_EQ(stored.height, drawn.height);
  size_t different = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) {
    if (PixelsDiffer(drawn.pixels[i], stored.pixels[i], tolerance.channelTolerance)) ++different;
  }
  // With the default 1 percent, a 640 x 480 picture has 307200 pixels, so 3072 may differ and 3073
  // fail.
  EXPECT_LE(static_cast<double>(different), drawn.pixels.size() * tolerance.maxDifferentPercent / 100.0)
      << different << " of " << drawn.pixels.size() << " pixels differ from " << goldenPath;
}

}  // namespace vorn_test
