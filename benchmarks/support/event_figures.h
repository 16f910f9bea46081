// The figures a scene benchmark's script names, standing on the event stage
// as event objects, and the filed event dropped unplayed between calls.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "characters/character_fixture.h"
#include "support/event_stage.h"

namespace vorn_bench {

// Event objects of the numbers whose figures have the motions (ten frames
// each); the mesh lives as long as the answer.
inline std::unique_ptr<vornSDK::DX8::CMesh8> AddFigures(EventStage& stage, std::initializer_list<uint32_t> numbers,
                                                         size_t motions) {
  using namespace vornSDK;
  auto mesh = std::make_unique<DX8::CMesh8>(character_test::MotionMesh(std::vector<uint16_t>(motions, 10)));
  for (const uint32_t number : numbers) {
    const VTL::smart_ptr<TCharacter> figure = character_test::MakeCharacter(
        stage.scene, {static_cast<float>(number % 7), 0, 2}, 0.5f, TCharacter::RankEventFigure, mesh.get(),
        character_test::PartCloth());
    GetEventManager()->AddEventObject(VTL::smart_ptr<TEventObject>(new TEventObject(number, figure)));
  }
  return mesh;
}

// The event dropped unplayed: its commands, then its end releases the actors.
inline void DropUnplayedEvent() {
  TEventManager& events = *GetEventManager();
  events.HoldEvent();
  events.BeginEvent();
  events.Update();
}

}  // namespace vorn_bench
