// Every talk point of the sample's maps (an event whose trigger asks for the
// check button while the hero looks at it) answers a hero who walks up to
// its person and faces them: from right in front, where the bodies touch,
// out to a pace further, and from the side as well as straight on. Where a
// desk or a counter stands between them, the hero comes as near as his body
// lets him, against it, and is answered from there. A talk point that stood
// between a close hero and the person would lie behind him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "Map/TMapPart.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "sample_world/room_entries.h"
#include "sample_world/sample_solids.h"
#include "sample_world/sample_game_writer.h"
#include "sample_fixture.h"

namespace {

using namespace vornSDK;

constexpr uint32_t LookAndCheck = 7;
// The hero's body radius in the towns.
constexpr float HeroRadius = 0.5f;
// How far beyond touching the person (a step) the hero may stand and still be
// answered, and how far to either side of straight on he may come from.
constexpr float Pace = 0.8f;
constexpr float SideAngle = 0.7853982f;
// How much further than touching a desk or a counter keeps the hero off.
constexpr float Furniture = 1.5f;

bool IsFigure(const TMapEventRecord& record) {
  return record.characterFlag != 0 || (!record.meshName.empty() && record.meshName != TMapEventRecord::NoMeshName);
}

float Flat(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether the trigger of `point` passes for a hero at `hero` who faces
// `person`: inside its sphere and looking at it within 45 degrees.
bool Answers(const TMapEventRecord& point, const D3DXVECTOR3& hero, const D3DXVECTOR3& person) {
  const D3DXVECTOR3 d = point.position - hero;
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= point.scale.x * point.triggerRadius + HeroRadius) return false;
  const float toPoint = std::hypot(d.x, d.z), toPerson = Flat(person, hero);
  if (toPoint <= 0.0f || toPerson <= 0.0f) return false;
  const float dot = (d.x * (person.x - hero.x) + d.z * (person.z - hero.z)) / (toPoint * toPerson);
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) <= 0.78539819f;
}

TEST(TalkPoints, EveryTalkPointAnswersAHeroWhoStandsBeforeItsPersonAndFacesThem) {
  sample_data_test::WrittenSample sample;
  const vorn_tools::SampleGameSources& sources = sample.sources;
  Utility::CFileSystemManager& files = sample.files;
  const std::map<std::string, vorn_tools::RoomPlace> rooms = vorn_tools::RoomPlaces(sources.manifest);

  size_t points = 0, bare = 0;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      const TMapPart map(entry.name, files);
      const auto room = rooms.find(entry.Option("mesh", ""));
      const std::vector<vorn_tools::Solid> solids =
          room == rooms.end() ? std::vector<vorn_tools::Solid>{} : vorn_tools::ManifestSolids(*room->second.body, "shapes");
      const auto standsClear = [&](const D3DXVECTOR3& at) {
        return std::none_of(solids.begin(), solids.end(), [&](const vorn_tools::Solid& solid) {
          return vorn_tools::ReachesInto(solid, at.x, at.z, HeroRadius);
        });
      };
      for (const TMapEventRecord& point : map.eventRecords) {
        if (point.triggerKind != LookAndCheck) continue;
        ++points;
        // A point without a figure speaks for the nearest person beside it.
        const TMapEventRecord* person = &point;
        if (!IsFigure(point)) {
          ++bare;
          float nearest = std::numeric_limits<float>::max();
          for (const TMapEventRecord& other : map.eventRecords) {
            if (other.characterFlag == 0 || Flat(other.position, point.position) >= nearest) continue;
            nearest = Flat(other.position, point.position);
            person = &other;
          }
          ASSERT_NE(person, &point) << entry.name << " talk point " << point.number << " has nobody to speak for";
        }
        // Straight on is from the person towards its talk point (any way for
        // a person who is his own).
        float ahead = 0.0f;
        if (person != &point) {
          ahead = std::atan2(point.position.z - person->position.z, point.position.x - person->position.x);
        }
        const float touching = person->bodyRadius + HeroRadius;
        bool answered = true;
        for (float side = -SideAngle; side <= SideAngle + 1e-4f && answered; side += SideAngle / 4) {
          const auto heroAt = [&](float reach) {
            return D3DXVECTOR3{person->position.x + reach * std::cos(ahead + side), person->position.y,
                               person->position.z + reach * std::sin(ahead + side)};
          };
          float nearest = touching;
          while (nearest <= touching + Furniture && !standsClear(heroAt(nearest))) nearest += 0.05f;
          EXPECT_LE(nearest, touching + Furniture)
              << entry.name << ": no room to stand before " << person->number << " at (" << person->position.x
              << ", " << person->position.z << ") for its talk point " << point.number;
          for (float reach = nearest; reach <= nearest + Pace + 1e-4f && answered; reach += 0.1f) {
            const D3DXVECTOR3 hero = heroAt(reach);
            if (!standsClear(hero)) continue;
            answered = Answers(point, hero, person->position);
            EXPECT_TRUE(answered) << entry.name << " talk point " << point.number << " at (" << point.position.x
                                  << ", " << point.position.z << ") does not answer a hero at (" << hero.x << ", "
                                  << hero.z << ") facing " << person->number << " at (" << person->position.x << ", "
                                  << person->position.z << ")";
          }
        }
      }
    }
  }
  EXPECT_GT(points, 50u) << "the people of the towns and the guild, the tavern's and the knights'";
  EXPECT_GE(bare, 15u) << "the points before the people who stand behind something";
}

}  // namespace
