#include "HitEffect/TAfterImage.h"

#include "Global/PartialNotice.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

void TAfterImage::Setup(CFrame* parent, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction,
                        float firstDistance, float secondDistance) {
  LogPartialOnce("TAfterImage", "the trail keeps its samples; its ribbon is not drawn yet");
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  frame = CreateFrame("AfterImage", identity);
  this->firstDistance = firstDistance;
  this->secondDistance = secondDistance;
  if (parent != nullptr) parent->AddChild(frame);
  Sample(*origin, *direction);
  sampleCount = 1;
}

void TAfterImage::Sample(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  firstEdge.push_back(origin + direction * firstDistance);
  secondEdge.push_back(origin + direction * secondDistance);
}

void TAfterImage::Update(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  Sample(origin, direction);
  if (sampleCount < MaxSamples) ++sampleCount;
}

bool TAfterImage::Fade(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  Sample(origin, direction);
  if (sampleCount > 0) --sampleCount;
  return sampleCount <= 1;
}

void TAfterImage::RemoveFromScene() {
  if (frame && frame->GetParent() != nullptr) frame->GetParent()->RemoveChild(frame.get());
}
