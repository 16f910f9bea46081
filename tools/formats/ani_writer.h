// Animation list files (.ani), MTA documents: table "AnimationList" with row
// "AnimationName" (motion number -> motion name) and one table per motion,
// named by the motion, with row "AnimationKey" (frame number -> pose name)
// and any further rows of the motion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/mta_writer.h"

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

// Key rows of a motion, one maker per key kind, each with the layout its key
// reads: frame -> value(s).
MtaRow MakeTranslationRow(const std::vector<std::pair<uint16_t, std::array<float, 3>>>& keys);
MtaRow MakeAddEffectRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys);
MtaRow MakeAddHitRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys);
MtaRow MakePlaySeRow(const std::vector<std::pair<uint16_t, std::vector<uint32_t>>>& keys);
MtaRow MakePlayVoiceRow(const std::vector<std::pair<uint16_t, uint32_t>>& keys);
MtaRow MakeShakeCameraRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys);
// flag, then the length in frames.
MtaRow MakeNoHitRow(const std::vector<std::pair<uint16_t, std::pair<uint8_t, uint32_t>>>& keys);
MtaRow MakeShowAfterImageRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys);
// The angle in degrees.
MtaRow MakeOrientationRow(const std::vector<std::pair<uint16_t, float>>& keys);
MtaRow MakeCancelRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys);
MtaRow MakeMagicEffectRow(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& keys);
MtaRow MakePutAfterImageRow(const std::vector<std::pair<uint16_t, uint8_t>>& keys);

// A key row from its kind's name and text values ("1,2" a list, "0,0,-0.5" a
// vector, "1,30" a no-hit flag and length), as the sample's manifests give
// them; std::invalid_argument for an unknown kind or a value that does not fit.
MtaRow MakeKeyRow(const std::string& kind, const std::vector<std::pair<uint16_t, std::string>>& keys);

}  // namespace vorn_tools
