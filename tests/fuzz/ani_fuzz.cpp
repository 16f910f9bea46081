// An animation list (.ani) over 64 poses "P0" to "P63": read, and the first
// and last frame of every motion looked at.
#include <cstdint>
#include <string>

#include "dx/dx8_3d/vornMeshAnimation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornSDK::DX8;
  static const PoseNameTable poses = [] {
    PoseNameTable table;
    for (uint32_t p = 0; p < 64; ++p) table.emplace("P" + std::to_string(p), p);
    return table;
  }();
  auto stream = vorn_fuzz::StreamOver(data, size);
  const CMeshAnimation animation(stream, poses);
  // Numbers may share one motion: its first and last frame, not every frame.
  for (uint32_t m = 0; m < animation.GetMotionCount(); ++m) {
    const auto& motion = animation.GetMotion(m);
    if (motion.GetFrameCount() == 0) continue;
    motion.GetFrame(0);
    motion.GetFrame(motion.GetFrameCount() - 1);
  }
  return 0;
}
