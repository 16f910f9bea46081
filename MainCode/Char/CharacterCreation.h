// The two builders of field characters. Both hang a small node tree under the
// caller's parent ("body" with "visual" below it, under a "scale" node for a
// scaled monster, and "shadow" beside "body"), make the blob shadow, the cloth
// model and the character model, and answer the new character. The callers
// register the body and load the voices; for monsters they also give the
// battle method, the first state and the final body-collision rank.
#pragma once

#include <d3dx8.h>

#include "Char/TCharacter.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TMonsterModel;

// What every character model is built with: the shadow's mesh file and mesh
// name, and the prefix of the cloth model's part frames.
inline constexpr const char* ShadowMeshFile = "shadow00_00.msh";
inline constexpr const char* ShadowMeshName = "ShadowMesh";
inline constexpr const char* ClothFramePrefix = "exmdef";

// The hero of a dungeon (battle-ready, "bt00.ani", "cloth00.exm") or of a town
// ("bt01.ani", "cloth01.exm", no battle method). Its parts come later from the
// field loops.
vornSDK::VTL::smart_ptr<TCharacter> CreateHero(bool dungeon, const D3DXVECTOR3& position,
                                               const D3DXVECTOR3& direction,
                                               vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& parent);
// A monster of the model set's kind, with its own copy of the kind's mesh;
// without a blob shadow while "RealShadow" is on.
vornSDK::VTL::smart_ptr<TCharacter> CreateMonster(const TMonsterModel& record, const D3DXVECTOR3& position,
                                                  const D3DXVECTOR3& direction,
                                                  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& parent,
                                                  float scale);
