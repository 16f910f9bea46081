// Small character models for tests and the sample game: a part mesh (.tob)
// whose poses lean a quad a little further each, the motion list (.ani) that
// plays its poses, and a cloth model (.exm) of numbered part nodes.
//
//   MshMesh cloth = MakePartMesh("cloth10", "cloth.ptx/cloth00", 2);
//   Bytes motions = WriteAni(MakeMotionList({10, 4}, 2));   // motion 0: 10 frames
//   Bytes nodes = WriteExm(MakeClothFile(8, 2));             // part nodes 0 to 7
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ani_writer.h"
#include "formats/exm_writer.h"
#include "formats/msh_writer.h"

namespace vorn_tools {

// The name of pose i of these models: "P<i>".
std::string PoseName(uint32_t pose);

// An animated quad of one subset with a white emissive material (so that
// fading passes show it), poseCount poses named by PoseName; a pose count of
// 1 makes a plain mesh.
MshMesh MakePartMesh(const std::string& name, const std::string& texture, uint32_t poseCount);
// One motion per frame count, numbered in order: motion n goes from pose 0 on
// its first frame to pose 1 + n mod (poseCount - 1) on its last (pose 0
// throughout with one pose).
std::vector<AniMotion> MakeMotionList(const std::vector<uint16_t>& frameCounts, uint32_t poseCount);
// Part nodes 0 to nodeCount - 1, each lifted by (id + 1) / 10 per pose number,
// with the poses named by PoseName.
ExmFile MakeClothFile(uint32_t nodeCount, uint32_t poseCount);

}  // namespace vorn_tools
