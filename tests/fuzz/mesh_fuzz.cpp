// A mesh file with its animation list. The input is a 32-bit length, the mesh
// file of that length, and the animation list (.ani) in the rest. The head is
// read; an animated mesh with an animation reads the frames its motions use,
// any other mesh all of its frames; then the faces.
#include <cstdint>
#include <cstring>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "dx/dx8_3d/vornMeshFile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornSDK::DX8;
  uint32_t meshSize = 0;
  if (size < 4) return 0;
  std::memcpy(&meshSize, data, 4);
  if (meshSize > size - 4) return 0;
  const uint8_t* mesh = data + 4;
  const uint8_t* ani = mesh + meshSize;
  const size_t aniSize = size - 4 - meshSize;
  for (const bool noHeader : {false, true}) {
    auto stream = vorn_fuzz::StreamOver(mesh, meshSize);
    try {
      CMeshFileReader reader(stream, noHeader);
      reader.ReadHead();
      if (reader.IsAnimated() && aniSize > 0 && reader.GetFrameNames()) {
        auto aniStream = vorn_fuzz::StreamOver(ani, aniSize);
        const CMeshAnimation animation(aniStream, *reader.GetFrameNames());
        reader.ReadUsedFrames(animation.GetUsedPoses());
      } else {
        reader.ReadAllFrames();
      }
      reader.ReadFaces();
    } catch (const vornSDK::Common::CException&) {
    }
  }
  return 0;
}
