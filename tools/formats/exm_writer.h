// Extension-frame files (.exm): a first value (not used by the reader), the
// pose count, that many pose names (each a 32-bit length counting its NUL,
// then the bytes), a second value, the frame count, then per frame its id and
// pose-count poses of 28 bytes (position x, y, z, rotation quaternion x, y,
// z, w; little-endian floats).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

struct ExmPose {
  float position[3] = {0.0f, 0.0f, 0.0f};
  float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w
};

struct ExmFrame {
  uint32_t id = 0;
  std::vector<ExmPose> poses;  // written as given, whatever the pose count
};

struct ExmFile {
  uint32_t firstValue = 0;
  std::vector<std::string> poseNames;  // their number is the pose count
  uint32_t secondValue = 0;
  std::vector<ExmFrame> frames;
};

Bytes WriteExm(const ExmFile& file);

}  // namespace vorn_tools
