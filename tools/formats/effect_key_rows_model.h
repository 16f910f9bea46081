// Key rows of the renderer, animation, texture-animation, look-at, spawning,
// smash and polygon keys of the effect file, laid out as their keys read them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/effect_key_rows_transform.h"
#include "formats/effect_mta_writer.h"

namespace vorn_tools {

// A row of one 16-bit column: "SetRenderingOrder", "SetVertexShader",
// "SetAnimationTime".
MtaRow MakeU16Row(const std::string& keyword, const std::vector<std::pair<uint16_t, uint16_t>>& records);
// A row of one 32-bit column: "Renderer" (renderer codes), "LookAt" (modes).
MtaRow MakeU32Row(const std::string& keyword, const std::vector<std::pair<uint16_t, uint32_t>>& records);
// "Emissive" and "SetPolyDiffuse": r, g, b, a (use MakeVector4Row).

// "TextureAnimation", page form: one entry with the frames per page.
MtaRow MakeTexturePageRow(uint16_t period);
// "TextureAnimation", scroll form: tu, tv per keyed frame.
MtaRow MakeTextureScrollRow(const FloatRecords<2>& records);

// "AddSceneEffect", "AddEffect", "AddChildEffect", "AddBrotherEffect": the
// definition ids to start at each frame.
MtaRow MakeSpawnRow(const std::string& keyword, const std::vector<std::pair<uint16_t, std::vector<uint32_t>>>& records);

// "Smash": piece definition and pieces per frame (0 all) by frame.
struct SmashRecord {
  uint16_t frame;
  uint32_t pieceDefinitionId;
  uint16_t piecesPerFrame;
};
MtaRow MakeSmashRow(const std::vector<SmashRecord>& records);
// "GroundCollisionSmash": the last record's values count.
struct GroundSmashRecord {
  uint16_t frame;
  uint32_t pieceDefinitionId;
  uint16_t piecesPerFrame;
  float height;
};
MtaRow MakeGroundCollisionSmashRow(const std::vector<GroundSmashRecord>& records);

}  // namespace vorn_tools
