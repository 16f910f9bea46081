// What the monster book screen reads and builds of the subsystems above the
// shell: a monster kind's facts from the battle rules' monster table, item
// names, the kind's dressed model from the characters, the game's effect
// objects and key factory. The top installs them at start-up
// (EnemyBookViews.h); a reading used before that raises CNullPointerException
// naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VTL/smart_ptr.h"

class TMonsterData;
namespace vornSDK::DX8 {
class CFrame;
}
namespace vornEffect {
class CEffect;
class CEffectKeyFactory;
}  // namespace vornEffect

// The facts of a monster kind that the detail panel and the model view show.
struct TBookMonsterFacts {
  struct KeyedEffect {
    uint16_t id = 0;
    uint32_t value = 0;
    float scale = 1.0f;
  };

  uint32_t monsterId = 0;
  uint32_t bookNumber = 0;
  std::string name;
  uint8_t family = 0;
  // Damage factors of fire, water, wind, earth, light and dark; 1.0 normal.
  float resistances[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t physicalAttack = 0;
  uint32_t magicAttack = 0;
  uint32_t physicalDefence = 0;
  uint32_t magicDefence = 0;
  int32_t hitPoints = 0;
  uint32_t drops[3] = {};
  uint8_t orbOrSeal = 0;
  uint8_t sensingKind = 0;
  float visionRange = 0.0f;
  float hearingRange = 0.0f;
  std::vector<KeyedEffect> keyedEffects;
};

// A monster kind's model standing in the book's scene: its nodes hung under
// the scene node, dressed from the kind's lists.
class TBookModel {
 public:
  virtual ~TBookModel() = default;
  // One frame: the main mesh's motion on by a frame (looping), the model posed.
  virtual void Advance() = 0;
  // Takes the nodes off their parents for good.
  virtual void Detach() = 0;
  // The "body" node, which the screen turns.
  virtual vornSDK::DX8::CFrame* TurnFrame() const = 0;
  // The model's node of a part id; null when it has none.
  virtual vornSDK::DX8::CFrame* PartNode(uint16_t id) const = 0;
};

struct TEnemyBookReadings {
  // The record of a monster id; a failure of the monster table for an id it
  // lacks.
  const TMonsterData* (*monster)(uint32_t monsterId) = nullptr;
  TBookMonsterFacts (*facts)(const TMonsterData& monster) = nullptr;
  std::string (*itemName)(uint32_t itemId) = nullptr;
  // The kind's model under the scene node, at the origin.
  vornSDK::VTL::smart_ptr<TBookModel> (*buildModel)(uint32_t monsterId, vornSDK::DX8::CFrame& scene) = nullptr;
  // The cache of the models' part meshes is let go.
  void (*releaseModelCache)() = nullptr;
  // A game effect object, ready to be added to an effect manager.
  vornSDK::VTL::smart_ptr<vornEffect::CEffect> (*createEffect)(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                               vornSDK::DX8::CFrame* followed,
                                                               vornSDK::DX8::CFrame* camera,
                                                               const D3DXMATRIX& placement, float scale) = nullptr;
  // The game's key factory for an effect manager (the manager owns it).
  vornEffect::CEffectKeyFactory* (*newKeyFactory)() = nullptr;
};
extern TEnemyBookReadings EnemyBookReadings;

const TMonsterData& BookMonsterRecord(uint32_t monsterId);
TBookMonsterFacts BookMonsterFacts(const TMonsterData& monster);
std::string BookItemName(uint32_t itemId);
vornSDK::VTL::smart_ptr<TBookModel> BuildBookModel(uint32_t monsterId, vornSDK::DX8::CFrame& scene);
void ReleaseBookModelCache();
vornSDK::VTL::smart_ptr<vornEffect::CEffect> CreateBookEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                              vornSDK::DX8::CFrame* followed,
                                                              vornSDK::DX8::CFrame* camera,
                                                              const D3DXMATRIX& placement, float scale);
vornEffect::CEffectKeyFactory* NewBookKeyFactory();
