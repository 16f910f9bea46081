// The scene nodes of the field objects: made at the identity, hung under the
// scene and taken out of it again.
#pragma once

#include <d3dx8.h>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

namespace field_nodes {

inline vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> NewNode(const char* name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

// Takes the node out of its parent; nothing for a node not hung.
inline void Unhang(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& node) {
  if (vornSDK::DX8::CFrame* parent = node->GetParent()) parent->RemoveChild(node.get());
}

}  // namespace field_nodes
