/*
 * Lays an extension-frame description out as bytes in a single forward pass.
 */
#include "formats/exm_writer.h"

#include "formats/prefixed_string.h"

namespace vorn_tools {


Bytes WriteExm(const ExmFile& file) {
  Bytes out;
  PutU32(out, file.firstValue);
  PutU32(out, static_cast<uint32_t>(file.poseNames.size()));
  for (const std::string& name : file.poseNames) PutString32(out, name);
  PutU32(out, file.secondValue);
  PutU32(out, static_cast<uint32_t>(file.frames.size()));
  for (const ExmFrame& frame : file.frames) {
    PutU32(out, frame.id);
    // A frame stores no count of its own, so its poses must match poseNames in number or a reader
    // loses its place.
    for (const ExmPose& pose : frame.poses) {
      for (float v : pose.position) PutF32(out, v);
      for (float v : pose.rotation) PutF32(out, v);
    }
  }
  return out;
}

}  // namespace vorn_tools
