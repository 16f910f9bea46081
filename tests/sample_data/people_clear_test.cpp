// A hero who walks up to one of the people who keep no facility and presses
// the check button speaks to that person or to nobody: no facility that
// answers the button without looking (the book, the save point, the bed, a
// counter) reaches him there, whichever side of the person he comes from.
// And each such person leaves room to walk round him: no other figure stands
// so near that the hero's body could not pass between them. (A keeper stands
// behind his own counter on purpose: its button is his.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Map/TMapPart.h"
#include "sample_fixture.h"

namespace {

using namespace vornSDK;

// The check button's sphere, without the look at what it belongs to.
constexpr uint32_t CheckInSphere = 2;
constexpr float HeroRadius = 0.5f;
// How far beyond touching a person the hero may stand and still mean him.
constexpr float Pace = 0.8f;
constexpr int Sides = 16;

// The maps' people who keep no facility, by event object number.
struct Place {
  const char* map;
  std::vector<uint32_t> people;
};
const Place Places[] = {
    {"hus00f_07_00.bmap", {50001, 50002}},  // the scholar and the informant by the lodging
};

float Flat(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool IsFigure(const TMapEventRecord& record) {
  return record.characterFlag != 0 || (!record.meshName.empty() && record.meshName != TMapEventRecord::NoMeshName);
}

TEST(PeopleClear, NoFacilityAnswersTheCheckButtonForAHeroStandingBeforeAPerson) {
  sample_data_test::WrittenSample sample;
  for (const Place& place : Places) {
    const std::string entry = place.map;
    const TMapPart map(entry, sample.files);
    size_t found = 0;
    for (const TMapEventRecord& person : map.eventRecords) {
      const auto& people = place.people;
      if (std::find(people.begin(), people.end(), person.number) == people.end()) continue;
      ++found;
      ASSERT_NE(person.characterFlag, 0u) << entry << ": " << person.number << " is nobody";
      const float touching = person.bodyRadius + HeroRadius;
      for (const TMapEventRecord& other : map.eventRecords) {
        if (&other == &person) continue;
        if (other.triggerKind == CheckInSphere) {
          // The sphere reaches a hero whose centre is nearer than its
          // radius and his body's together.
          const float reach = other.scale.x * other.triggerRadius + HeroRadius;
          bool clear = true;
          for (int side = 0; side < Sides && clear; ++side) {
            const float angle = 6.2831853f * side / Sides;
            for (float from = touching; from <= touching + Pace + 1e-4f && clear; from += 0.1f) {
              const D3DXVECTOR3 hero{person.position.x + from * std::cos(angle), person.position.y,
                                     person.position.z + from * std::sin(angle)};
              const D3DXVECTOR3 d = other.position - hero;
              clear = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= reach;
              EXPECT_TRUE(clear) << entry << ": a hero at (" << hero.x << ", " << hero.z << ") before "
                                 << person.number << " at (" << person.position.x << ", " << person.position.z
                                 << ") is inside the check sphere of " << other.number << " at ("
                                 << other.position.x << ", " << other.position.z << ")";
            }
          }
        }
        if (IsFigure(other) && other.bodyRadius > 0.0f) {
          EXPECT_GE(Flat(person.position, other.position), person.bodyRadius + other.bodyRadius + 2 * HeroRadius)
              << entry << ": no way for the hero between " << person.number << " at (" << person.position.x
              << ", " << person.position.z << ") and " << other.number << " at (" << other.position.x << ", "
              << other.position.z << ")";
        }
      }
    }
    EXPECT_EQ(found, place.people.size()) << entry;
  }
}

}  // namespace
