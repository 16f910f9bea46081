// The event scripts over the field-object fixture (hero as event object 0
// with a weapon and a ring, notices, sounds, field tables in an archive): the
// event manager holds the fixture's scene and a "Camera" and a "Target"
// frame; objects are built from records with settings. Scene changes are run
// through the main queue frame by frame and what they did is traced.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "field_objects_fixture.h"

namespace script_test {

using vornSDK::VTL::smart_ptr;

// What a run of the main queue did, frame by frame.
struct QueueRun {
  std::vector<SceneRequest> requests;
  // The commands built, by kind, in the order they were built.
  std::vector<std::string> kinds;
  std::vector<std::string> music;
  // The texts of the message commands built.
  std::vector<std::string> texts;
  // The fade value after the last frame.
  float fade = 0;
  uint8_t stopFlag = 0;
  int frames = 0;
};

class ScriptTest : public field_objects_test::FieldObjectTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An object of the number at the position, built from a record with the
  // settings text (no trigger), filed with the manager.
  TEventObject& Place(uint32_t number, const std::string& settings = "", const D3DXVECTOR3& position = {0, 0, 0});
  // Field tables of the named maps (music "<map>.ogg", floor 3) and the
  // treasure rows.
  void Maps(const std::vector<std::string>& maps, const std::vector<vorn_tools::TreasureTableRow>& treasures = {});
  // Runs the script by name, then the queues until they are empty.
  QueueRun Run(const std::string& script, const std::string& argument, uint32_t number = 0);
  // The commands built since `firstSerial`, in order.
  std::vector<TEventCommand*> BuiltSince(uint32_t firstSerial) const;

  smart_ptr<vornSDK::DX8::CFrame> eye;
  smart_ptr<vornSDK::DX8::CFrame> target;
};

// The short name of a command's class ("TScreenFadeCommand").
std::string KindOf(const TEventCommand& command);

}  // namespace script_test
