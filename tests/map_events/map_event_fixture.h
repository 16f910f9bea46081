// A fresh event manager with test scripts that note (name, event number,
// argument) when they start, and a bare hero figure of body radius 0.5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Map/TMapEventRecord.h"

namespace map_event_test {

using vornSDK::VTL::smart_ptr;

struct Start {
  std::string name;
  uint32_t number;
  std::string argument;
  bool operator==(const Start&) const = default;
};

class MapEventTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TEventManager& Manager() { return *GetEventManager(); }
  // The starts noted since the last call.
  std::vector<Start> TakeStarts();
  // Places the hero at the point.
  TCharacter& Hero(const D3DXVECTOR3& position);
  // An object at the origin with a trigger built from the record's kind and
  // volume, filed with the manager.
  // The settings text is applied before it is filed.
  TEventObject& Place(uint32_t number, const TMapEventRecord& record, const std::string& settings = "",
                      const D3DXVECTOR3& scale = {1, 1, 1});

 private:
  smart_ptr<TCharacter> hero;
};

// A record of a trigger kind with its volume.
TMapEventRecord TriggerRecord(uint32_t kind, float radius = 0, const D3DXVECTOR3& box = {0, 0, 0});

}  // namespace map_event_test
