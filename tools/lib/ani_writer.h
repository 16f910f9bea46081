// Animation list files (.ani), MTA documents: table "AnimationList" with row
// "AnimationName" (motion number -> motion name) and one table per motion,
// named by the motion, with row "AnimationKey" (frame number -> pose name)
// and any further rows of the motion.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lib/mta_writer.h"

namespace vorn_tools {

struct AniMotion {
  uint16_t number = 0;
  std::string name;
  std::vector<std::pair<uint16_t, std::string>> keys;  // frame -> pose name
  std::vector<MtaRow> extraRows;                       // written after "AnimationKey"
};

// The list table gets id 0, the motion tables ids 1, 2, ... in the given
// order. Tests may edit the document before writing it.
MtaDocument MakeAniDocument(const std::vector<AniMotion>& motions);
inline Bytes WriteAni(const std::vector<AniMotion>& motions) { return WriteMta(MakeAniDocument(motions)).bytes; }

}  // namespace vorn_tools
