// One subset of a mesh: the faces drawn with one material, one texture and one
// render mode. The render mode and the draw order are not stored in the mesh
// file; they are read from the subset's name.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace vornSDK::DX8 {

class CMeshSubset {
 public:
  // Longest text a subset or texture name may have in a mesh file.
  static constexpr uint32_t MaxNameLength = 255;

  // Reads one record of a mesh file (subset name, texture name, material),
  // loads the texture by name and takes the render mode and the draw order
  // from the name. Raises CRuntimeException for a record that cannot be read
  // (short stream, a name longer than its limit); the texture loader raises
  // its own "NotFound" for a missing pack.
  void Read(Common::IByteStream& stream);
  // With the name and the material in place: loads the texture by name and
  // takes the render mode and the draw order from the subset's name.
  void ResolveNames(const std::string& textureName);

  std::string name;
  D3DMATERIAL8 material{};
  uint16_t renderMode = 0;  // id of the render mode that draws the subset
  uint16_t drawOrder = 0;   // first sort key of its draw records
  CTexture8 texture;        // the empty texture for none
};

// Name -> render-mode id, as the render-mode registry keeps its names.
using RenderModeNames = std::map<std::string, uint16_t>;

// The id of the longest registered render-mode name contained in the subset's
// name (of equal lengths the first in name order); the "DEFAULT" id when none is.
uint16_t FindRenderModeInName(const CMeshSubset& subset);
// The same over a given name table and default id.
uint16_t FindRenderModeInName(const std::string& subsetName, const RenderModeNames& names, uint16_t defaultId);

// The number after the first "ORDER" in the subset's name, cut to 16 bits;
// 0 without "ORDER" or when no number follows it.
uint16_t ReadDrawOrder(const CMeshSubset& subset);
uint16_t ReadDrawOrder(const std::string& subsetName);

}  // namespace vornSDK::DX8
