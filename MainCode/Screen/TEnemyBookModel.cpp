// The model view: the selected monster's model, dressed as the field dresses
// it, stands at the origin of the book's scene (without a shadow) and plays
// its keyed effects in the book's effect manager; id 10 is an aura of five
// effects hanging below part 0.
#include <d3dx8.h>

#include "Global/EffectPlacement.h"
#include "Screen/EnemyBookLayout.h"
#include "Screen/TEnemyBookLoop.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "effect/vornEffectManager.h"

using vornSDK::DX8::CFrame;

namespace {

constexpr uint16_t AuraId = 10;
constexpr uint32_t AuraVariants = 6;
constexpr uint32_t AuraSize = 5;
constexpr uint32_t AuraEffects[AuraVariants][AuraSize] = {
    {475, 497, 498, 499, 500}, {479, 501, 502, 503, 504}, {490, 513, 514, 515, 516},
    {487, 509, 510, 511, 512}, {470, 493, 494, 495, 496}, {482, 505, 506, 507, 508},
};
// The texture cache drops what nothing uses any more.
constexpr uint32_t DropUnusedTextures = 2;

}  // namespace

void TEnemyBookLoop::ShowModel(uint32_t monsterId) {
  if (model) {
    model->Detach();
    model.reset();
    ReleaseBookModelCache();
    vornSDK::DX8::CTexture8::ReleaseTextures(DropUnusedTextures);
    effectManager->FinishAll();
  }
  const TBookMonsterFacts facts = BookMonsterFacts(BookMonsterRecord(monsterId));
  const TEnemyBookEntry* entry = book->GetEntry(facts.bookNumber);
  if (entry == nullptr || entry->GetDefeatCount() == 0) return;

  turnAngle = 0.0f;
  model = BuildBookModel(monsterId, *sceneFrame);
  for (const TBookMonsterFacts::KeyedEffect& keyed : facts.keyedEffects) {
    if (keyed.id == AuraId) {
      if (keyed.value < 1 || keyed.value > AuraVariants) continue;
      const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
      for (uint32_t i = 0; i < AuraSize; ++i) {
        const D3DXVECTOR3 offset(0.0f, 0.0f, -(0.2f + 0.25f * static_cast<float>(i)));
        PlayModelEffect(AuraEffects[keyed.value - 1][i], model->PartNode(0), nullptr, nullptr, nullptr, offset, down,
                        1.0f);
      }
      continue;
    }
    CFrame* node = model->PartNode(keyed.id);
    PlayModelEffect(keyed.value, nullptr, node, node, node, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                    D3DXVECTOR3(0.0f, 0.0f, 1.0f), keyed.scale);
  }
}

void TEnemyBookLoop::PlayModelEffect(uint32_t effectNo, CFrame* parent, CFrame* positionNode, CFrame* orientationNode,
                                     CFrame* followedNode, const D3DXVECTOR3& offset, const D3DXVECTOR3& direction,
                                     float scale) {
  const D3DXMATRIX base = EffectBaseMatrix(orientationNode, positionNode, followedNode);
  const D3DXMATRIX local = EffectLocalMatrix(offset, direction, vornSDK::DX8::GeometryTolerance);
  D3DXMATRIX placement;
  D3DXMatrixMultiply(&placement, &local, &base);
  if (parent == nullptr) parent = sceneFrame.get();
  effectManager->AddEffect(CreateBookEffect(effectNo, parent, followedNode, cameraFrame.get(), placement, scale));
}
