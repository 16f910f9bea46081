// The event command tests: the event fixture (interface, sound effects, a
// fresh event manager and message window, the field running) with objects
// built from map records, a current camera over a "Camera" and a "Target"
// node, and an event scene frame.
#pragma once

#include <cstdint>
#include <map>

#include "Event/TEventObject.h"
#include "Field/TCamera.h"
#include "Map/TMapEventRecord.h"
#include "event_fixture.h"

namespace command_test {

using vornSDK::VTL::smart_ptr;

class CommandTest : public event_test::EventTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An object of the number built from a record with a sphere trigger (or
  // none), filed with the manager.
  TEventObject& Place(uint32_t number, bool withTrigger = true);
  // Loads an empty map with these event points (id: position, facing); the
  // objects placed before are gone.
  void Points(const std::map<uint32_t, std::pair<D3DXVECTOR3, D3DXVECTOR3>>& points);
  // Makes a field camera current; its view node is the eye node.
  TCamera& Camera();

  smart_ptr<vornSDK::DX8::CFrame> scene;
  smart_ptr<vornSDK::DX8::CFrame> eye;
  smart_ptr<vornSDK::DX8::CFrame> target;

 private:
  smart_ptr<TCamera> camera;
};

}  // namespace command_test
