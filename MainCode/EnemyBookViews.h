// What the monster book screen reads and builds of the game above the shell:
// the monster table's facts, the item names, the dressed models of the
// characters and the game's effect objects (Screen/EnemyBookReadings.h).
#pragma once

#include "Char/TCharacterModel.h"
#include "Screen/EnemyBookReadings.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

// The book's model of a monster kind: the field monster's nodes and model,
// dressed from the kind's lists; the shadow node stays out of the scene.
class TBookMonsterModel : public TBookModel {
 public:
  TBookMonsterModel(uint32_t monsterId, vornSDK::DX8::CFrame& scene);
  ~TBookMonsterModel() override;

  void Advance() override;
  void Detach() override;
  vornSDK::DX8::CFrame* TurnFrame() const override { return body.get(); }
  vornSDK::DX8::CFrame* PartNode(uint16_t id) const override;

  TCharacterModel& GetCharacterModel() const { return *model; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetShadowNode() const { return shadow; }

 private:
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> body;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> shadow;
  vornSDK::DX8::CMesh8* mainMesh = nullptr;
  vornSDK::VTL::smart_ptr<TCharacterModel> model;
};

void InstallEnemyBookReadings();
