/*
 * Builds heroes and monsters in the same order: nodes, placing under the parent, blob shadow,
 * cloth, model, character, then direction and rank. Each step needs what the one before made,
 * since the model takes the nodes and meshes and the character takes the model. A hero also gets
 * its input and first state here, while a monster is returned without a state.
 */
#include "Char/CharacterCreation.h"

#include <cfloat>
#include <cmath>

#include "Animation/TAnimationList.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/ClassSkillStates.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Char/charstate/THeroTownState.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/Settings.h"
#include "Status/TMonsterModel.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint16_t ShadowRenderMode = 2000;
// Fixed for heroes; a monster's radius comes from its record.
constexpr float HeroRadius = 0.5f;


VTL::smart_ptr<CFrame> NewNode(const char* name) { return CreateFrame(name, IdentityMatrix()); }

// The blob shadow put on the shadow node; answers the copy inside the node.
CMesh8* AddBlobShadow(CFrame& shadowNode, float factor, const D3DXVECTOR3& lift) {
  // The mesh is shaped as a local object and then added. The node holds a copy, so the pointer to
  // hand on has to be looked up by name afterwards; the local one is gone on return.
  CMesh8 shadow(ShadowMeshFile, "", false);
  shadow.name = ShadowMeshName;
  shadow.SetEmissive(0.0f, 1.0f, 0.0f, 0.4f, AllSubsets);
  shadow.SetRenderMode(ShadowRenderMode, AllSubsets);
  shadow.ScaleVertices(D3DXVECTOR3(factor, factor, factor));
  // Lifting after scaling keeps the lift as given: with factor 2 the hero's 0.005 stays 0.005
  // instead of becoming 0.01.
  if (lift != D3DXVECTOR3(0.0f, 0.0f, 0.0f)) shadow.TranslateVertices(lift);
  shadowNode.AddMesh(shadow);
  return shadowNode.FindMesh(ShadowMeshName, false);
}

// The initialisers run for each object, so every character gets three new nodes of its own.
struct TNodes {
  VTL::smart_ptr<CFrame> body = NewNode("body");
  VTL::smart_ptr<CFrame> visual = NewNode("visual");
  VTL::smart_ptr<CFrame> shadow = NewNode("shadow");
};

// Hangs the body and the shadow under the parent, the body at the position.
void PlaceUnder(CFrame& parent, const TNodes& nodes, const D3DXVECTOR3& position) {
  parent.AddChild(nodes.body);
  parent.AddChild(nodes.shadow);
  D3DXMATRIX& m = nodes.body->localMatrix;
  m._41 = position.x;
  m._42 = position.y;
  m._43 = position.z;
  // The position was written straight into the matrix, so the node has to be told that it changed.
  // The shadow node isn't moved here and keeps its identity matrix.
  nodes.body->SetDirty();
}

}  // namespace

VTL::smart_ptr<TCharacter> CreateHero(bool dungeon, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                      VTL::smart_ptr<CFrame>& parent) {
  TNodes nodes;
  nodes.body->AddChild(nodes.visual);
  PlaceUnder(*parent, nodes, position);
  CMesh8* shadow = AddBlobShadow(*nodes.shadow, 2.0f, D3DXVECTOR3(0.0f, 0.005f, 0.0f));
  const VTL::smart_ptr<CExtensionFrame> cloth =
      CExtensionFrame::Load(dungeon ? "cloth00.exm" : "cloth01.exm", nodes.visual.get(), ClothFramePrefix);
  // The mesh argument is nullptr because a hero has no body mesh yet at this point; a monster
  // passes its own.
  VTL::smart_ptr<TCharacterModel> model(
      new TCharacterModel(nodes.body, nodes.visual, nullptr, nodes.shadow, shadow, cloth));
  VTL::smart_ptr<TCharacter> hero(
      new TCharacter(nodes.body, model, HeroRadius, TAnimationList::Create(dungeon ? "bt00.ani" : "bt01.ani"), cloth));
  hero->GetControl().SetDirection(direction);
  hero->SetButtonEvent(VTL::smart_ptr<TButtonEvent>(new TButtonEvent));
  hero->CreateHeroInput();
  hero->SetBodyRank(TCharacter::RankCharacter);
  if (dungeon) {
    // The skill states and the battle method are in place before the first state is entered.
    // Method and state get the hero as a raw pointer, so they must not be used after it is gone.
    InstallClassSkillStates();
    hero->SetBattleMethod(VTL::smart_ptr<TBattleMethod>(new THeroBattleMethod(hero.get())));
    hero->ChangeState(VTL::smart_ptr<TCharState>(new THeroNeutralState(hero.get())));
  } else {
    hero->ChangeState(VTL::smart_ptr<TCharState>(new THeroTownState(hero.get())));
  }
  return hero;
}

VTL::smart_ptr<TCharacter> CreateMonster(const TMonsterModel& record, const D3DXVECTOR3& position,
                                         const D3DXVECTOR3& direction, VTL::smart_ptr<CFrame>& parent, float scale) {
  TNodes nodes;
  // At scale 1 the extra node is left out and the visual hangs directly under the body.
  if (std::fabs(scale - 1.0f) > FLT_EPSILON) {
    VTL::smart_ptr<CFrame> scaleNode = NewNode("scale");
    nodes.body->AddChild(scaleNode);
    scaleNode->AddChild(nodes.visual);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, scale, scale, scale);
    // Scaling a node between body and visual enlarges only what is drawn below it; the body's own
    // matrix and the shadow beside it stay unscaled.
    scaleNode->MultiplyMatrix(scaling, true);
  } else {
    nodes.body->AddChild(nodes.visual);
  }
  PlaceUnder(*parent, nodes, position);
  CMesh8& mesh = nodes.visual->AddMesh(record.mesh);
  // Gives this monster its own vertex buffer, so changes to its vertices don't reach others of its
  // kind.
  mesh.Detach(CMesh8::DetachVertexBuffer);
  CMesh8* shadow = nullptr;
  // The factor is the diameter plus 1: a radius of 0.5 gives 2, the same as the hero's fixed
  // factor, and 1.5 gives 4. With RealShadow set, the model gets a null shadow mesh.
  if (RealShadow == 0) shadow = AddBlobShadow(*nodes.shadow, 2.0f * record.radius + 1.0f, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
  const VTL::smart_ptr<CExtensionFrame> cloth =
      CExtensionFrame::Load(record.extensionFrameFile, nodes.visual.get(), ClothFramePrefix);
  VTL::smart_ptr<TCharacterModel> model(
      new TCharacterModel(nodes.body, nodes.visual, &mesh, nodes.shadow, shadow, cloth));
  VTL::smart_ptr<TCharacter> monster(new TCharacter(nodes.body, model, record.radius, record.animationList, cloth));
  monster->GetControl().SetDirection(direction);
  monster->SetBodyRank(TCharacter::RankCharacter);
  monster->SetScale(scale);
  return monster;
}
