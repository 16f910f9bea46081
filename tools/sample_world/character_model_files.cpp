/*
 * Builds a mesh, a motion list and a cloth model that fit together through their pose names. All
 * three take them from PoseName, so with the same pose count, two or more, each pose a motion's
 * keys name is found in the mesh and the cloth.
 */
#include "sample_world/character_model_files.h"

namespace vorn_tools {

std::string PoseName(uint32_t pose) { return "P" + std::to_string(pose); }

MshMesh MakePartMesh(const std::string& name, const std::string& texture, uint32_t poseCount) {
  MshMesh mesh = MakeQuadMsh(name, name, texture);
  mesh.subsets[0].material.emissive = {1.0f, 1.0f, 1.0f, 1.0f};
  if (poseCount <= 1) return mesh;
  mesh.animated = true;
  // Copied before the clear, which destroys frame 0.
  const std::vector<MshVertex> rest = mesh.frames[0];
  mesh.frames.clear();
  for (uint32_t pose = 0; pose < poseCount; ++pose) {
    std::vector<MshVertex> leaning = rest;
    // A corner at y -1 stands at z 0 in every pose; one at y 1 in pose 2 moves to 0.25 x 2 x 2 =
    // 1.
    for (MshVertex& v : leaning) v.z = 0.25f * static_cast<float>(pose) * (v.y + 1.0f);
    mesh.frames.push_back(leaning);
    mesh.frameNames.push_back(PoseName(pose));
  }
  return mesh;
}

std::vector<AniMotion> MakeMotionList(const std::vector<uint16_t>& frameCounts, uint32_t poseCount) {
  std::vector<AniMotion> motions;
  for (size_t n = 0; n < frameCounts.size(); ++n) {
    const auto last = static_cast<uint16_t>(frameCounts[n] > 0 ? frameCounts[n] - 1 : 0);
    // With three poses, motions 0, 1 and 2 reach P1, P2 and P1. The test for one pose also keeps
    // the modulus from dividing by zero.
    const uint32_t reached = poseCount > 1 ? 1 + static_cast<uint32_t>(n) % (poseCount - 1) : 0;
    motions.push_back({static_cast<uint16_t>(n), "motion" + std::to_string(n),
                       {{0, PoseName(0)}, {last, PoseName(reached)}}, {}});
  }
  return motions;
}

ExmFile MakeClothFile(uint32_t nodeCount, uint32_t poseCount) {
  ExmFile file;
  for (uint32_t pose = 0; pose < poseCount; ++pose) file.poseNames.push_back(PoseName(pose));
  for (uint32_t id = 0; id < nodeCount; ++id) {
    ExmFrame frame{id, {}};
    for (uint32_t pose = 0; pose < poseCount; ++pose) {
      ExmPose placed;
      // Node 2 in pose 3 stands at 3 x 0.1 x 3 = 0.9.
      placed.position[1] = static_cast<float>(id + 1) * 0.1f * static_cast<float>(pose);
      frame.poses.push_back(placed);
    }
    file.frames.push_back(frame);
  }
  return file;
}

}  // namespace vorn_tools
