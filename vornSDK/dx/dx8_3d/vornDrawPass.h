// Draw passes: how one subset of a mesh reaches the screen. A pass fills the
// mesh instance's vertex buffer with the subset's vertices (copied from the
// pose store, or blended between the two poses of the current animation
// frame; colours kept, replaced by the subset's emissive colour or modulated
// by it), then sets the device state and draws the subset's triangle runs.
// Blending, depth and culling come from the render mode that calls the pass.
//
// The registry of pass objects only relays the device's loss and reset.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornD3D8Services.h"

namespace vornSDK::DX8 {

class CMesh8;
class CCamera;

class CDrawPass {
 public:
  virtual ~CDrawPass() = default;
  // Prepare, then draw every triangle run of the subset with the camera's view
  // and projection and the world matrix.
  virtual void Draw(uint32_t subset, CMesh8& mesh, const CCamera& camera, const D3DXMATRIX& world);
  // Fills the vertex buffer for the subset (an animated pass fills every
  // subset when the frame changed).
  virtual void Prepare(uint32_t subset, CMesh8& mesh) = 0;
  // After the device was reset, and when the pass is registered.
  virtual void OnResetDevice() {}
  // Before the device is reset, and before the registry is emptied.
  virtual void OnLostDevice() {}
};

// How the static and animated fills treat the colour of a vertex.
enum class PassColour { Copy, Emissive, Modulate };

// Packs an emissive colour (r, g, b, a floats) as ARGB: each trunc(c x 255),
// kept to 8 bits.
D3DCOLOR EmissiveColour(const D3DCOLORVALUE& emissive);
// Every channel c of the colour becomes (c x trunc(k x 256)) >> 8 with k the
// matching emissive component, kept to 8 bits; unchanged when every
// component is at least 1.
D3DCOLOR ModulateColour(D3DCOLOR colour, const D3DCOLORVALUE& emissive);
// a + (((b - a) x trunc(t x 256)) >> 8) per channel.
D3DCOLOR BlendColour(D3DCOLOR a, D3DCOLOR b, float t);

// Copies vertex i of pose `pose` for every vertex i that the subset uses into
// the mesh's vertex buffer, colour by `colour`. Unless forced, only when the
// subset is dirty (the flag is cleared).
void FillStaticSubset(uint32_t subset, uint32_t pose, CMesh8& mesh, bool force, PassColour colour);
// The animated fill of a subset with a blend mode (bit 0 colours, bit 1
// texture coordinates).
void FillAnimatedSubset(uint32_t subset, CMesh8& mesh, uint32_t mode, PassColour colour);

class CCopyPass : public CDrawPass {
 public:
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

class CEmissivePass : public CDrawPass {
 public:
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

class CModulatePass : public CDrawPass {
 public:
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

// Base of the animated passes: positions are always blended between the frame's
// two poses; the mode adds colours (bit 0) and texture coordinates (bit 1).
class CMeshPartPass : public CDrawPass {
 public:
  static constexpr uint32_t PositionsOnly = 0x80000000;
  static constexpr uint32_t BlendColours = 0x1;
  static constexpr uint32_t BlendTexture = 0x2;

  explicit CMeshPartPass(uint32_t mode = PositionsOnly) : mode(mode) {}
  uint32_t GetMode() const { return mode; }

 protected:
  uint32_t mode;
};

class CCopyMorphPass : public CMeshPartPass {
 public:
  using CMeshPartPass::CMeshPartPass;
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

class CEmissiveMorphPass : public CMeshPartPass {
 public:
  using CMeshPartPass::CMeshPartPass;
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

class CModulateMorphPass : public CMeshPartPass {
 public:
  using CMeshPartPass::CMeshPartPass;
  CModulateMorphPass(bool blendColours, bool blendTexture)
      : CMeshPartPass(PositionsOnly | (blendColours ? BlendColours : 0) | (blendTexture ? BlendTexture : 0)) {}
  void Prepare(uint32_t subset, CMesh8& mesh) override;
};

// A new pass for a freshly loaded or built mesh: a CCopyPass when its pose
// store holds exactly one pose, else a CCopyMorphPass blending positions only.
// The caller owns it.
CDrawPass* CreateDefaultDrawPass(const CMesh8& mesh);

// Takes ownership, tells the pass OnResetDevice and appends it.
void RegisterDrawPass(CDrawPass* pass);
// Empties the registry (OnLostDevice first), then registers the fifteen
// built-in passes.
void InitializeDrawPasses();
// OnLostDevice on every pass, then the registry is emptied.
void TerminateDrawPasses();
void NotifyDrawPassesLost();
void NotifyDrawPassesReset();
// The registered passes in registration order.
const std::vector<VTL::smart_ptr<CDrawPass>>& GetDrawPasses();

// Plugs the draw passes into the device (DeviceService::DrawPasses):
// registered at its start, told of loss and reset, emptied at its end. The
// device has it from the start; tests that clear the device services install
// it again with this.
void InstallDrawPassService();

}  // namespace vornSDK::DX8
