// The draw passes the character models give their meshes. Part meshes blend
// their poses and take the subsets' emissive colour and alpha as a factor, so
// that fades and tints show; weapons draw their one pose the same way.
#pragma once

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornDrawPass.h"

// The pass id of the part and alpha passes.
inline constexpr uint32_t ModelPassId = vornSDK::DX8::CMeshPartPass::PositionsOnly;

vornSDK::VTL::smart_ptr<vornSDK::DX8::CDrawPass> CreatePartPass();
vornSDK::VTL::smart_ptr<vornSDK::DX8::CDrawPass> CreateAlphaPass();
vornSDK::VTL::smart_ptr<vornSDK::DX8::CDrawPass> CreateWeaponPass();
