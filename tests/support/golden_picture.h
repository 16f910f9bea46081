// Drawn pictures compared with stored ones. The drawing is kept in
// $VORN_TEST_ARTIFACTS; VORN_UPDATE_GOLDEN=1 stores it as the new picture
// (and skips the comparison). Pictures are binary PPM files.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

namespace vorn_test {

struct Picture {
  UINT width = 0, height = 0;
  std::vector<D3DCOLOR> pixels;  // row by row, top first; alpha is not kept
};

bool ReadPicture(const std::string& path, Picture& picture);
void WritePicture(const std::string& path, const Picture& picture);
// Keeps the picture as <artefacts>/<artefactName> when the run keeps artefacts.
void KeepPicture(const Picture& picture, const std::string& artefactName);

// Whether a red, green or blue channel of the two colours is off by more than
// channelTolerance.
bool PixelsDiffer(D3DCOLOR a, D3DCOLOR b, int channelTolerance);

// Rasterisers differ on edge pixels and in the last bits of filtering: a pixel
// counts as different when a channel is off by more than channelTolerance, and
// at most maxDifferentPercent of the pixels may differ.
struct PictureTolerance {
  int channelTolerance = 8;
  double maxDifferentPercent = 1.0;
};

// Keeps the drawing as <artefacts>/<artefactName>, then compares it with the
// stored picture at goldenPath (a test failure when they differ, or when the
// stored one is missing).
void ExpectMatchesGolden(const Picture& drawn, const std::string& goldenPath, const std::string& artefactName,
                         PictureTolerance tolerance = {});

}  // namespace vorn_test
