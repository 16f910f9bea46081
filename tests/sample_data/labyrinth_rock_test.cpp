// A labyrinth floor of the room kit: its rock blocks stand where the plan's
// '#' cells are, in the picture and in every collision form, its ways stay
// free; a point is on a way only with room round it; a plan that is not a
// grid of rock and way is refused by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_world/labyrinth_rock.h"
#include "sample_world/place_forms.h"
#include "sample_world/room_kit.h"

namespace {

using vorn_tools::AddLabyrinthRock;
using vorn_tools::OnLabyrinthWay;
using vorn_tools::ParseLabyrinthWays;
using vorn_tools::PlaceForm;
using vorn_tools::PlaceFormSolids;
using vorn_tools::RoomPlan;
using vorn_tools::RoomSolids;
using vorn_tools::Solid;

// 4 x 3 cells of 2 units over x 0..8, z -6..0: an L of rock in the middle,
// a block in the south-east corner.
const char* const Ways = "..../.##./.#.#";

RoomPlan Plan() {
  RoomPlan plan;
  plan.x0 = 0;
  plan.z0 = -6;
  plan.x1 = 8;
  plan.z1 = 0;
  return plan;
}

// Whether an upright box of the solids (no turn) holds the point at the height.
bool Held(const std::vector<Solid>& solids, float x, float y, float z) {
  for (const Solid& s : solids) {
    if (s.kind != vorn_tools::SolidKind::Box) continue;
    const bool in = std::fabs(x - s.at[0]) < s.size[0] / 2 && std::fabs(z - s.at[2]) < s.size[2] / 2 &&
                    std::fabs(y - s.at[1]) < s.size[1] / 2;
    if (in) return true;
  }
  return false;
}

TEST(LabyrinthRock, RockStandsOnItsCellsInEveryFormAndTheWaysStayFree) {
  RoomPlan plan = Plan();
  AddLabyrinthRock(ParseLabyrinthWays(Ways), plan);
  const std::vector<std::string> rows = ParseLabyrinthWays(Ways);
  const std::vector<Solid> picture = RoomSolids(plan);
  const struct {
    const char* name;
    std::vector<Solid> solids;
  } forms[] = {{"picture", picture},
               {"body", PlaceFormSolids(picture, PlaceForm::Body)},
               {"camera", PlaceFormSolids(picture, PlaceForm::Camera)},
               {"hit", PlaceFormSolids(picture, PlaceForm::Hit)}};
  for (const auto& [form, solids] : forms) {
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const float x = 1 + 2 * static_cast<float>(c), z = -1 - 2 * static_cast<float>(r);
        SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r) + " form " + form);
        // Chest high and just under the walls' top: rock holds both, a way neither.
        for (const float y : {1.2f, plan.wallHeight - 0.1f}) {
          EXPECT_EQ(Held(solids, x, y, z), rows[r][c] == '#') << "at height " << y;
        }
      }
    }
  }
}

TEST(LabyrinthRock, APointIsOnAWayOnlyWithRoomRoundIt) {
  const RoomPlan plan = Plan();
  const std::vector<std::string> ways = ParseLabyrinthWays(Ways);
  struct Case {
    float x, z, margin;
    bool on;
  } cases[] = {
      {1, -1, 0.5f, true},      // the north-west corner cell
      {3, -3, 0.5f, false},     // rock
      {1, -3, 0.9f, true},      // a way beside the rock, 0.9 short of it
      {1, -3, 1.1f, false},     // its margin reaches the rock
      {0.3f, -1, 0.5f, false},  // too near the room's west wall
      {5, -5, 0.5f, true},      // the south way between the blocks
      {7, -5, 0.1f, false},     // the south-east block
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnLabyrinthWay(ways, plan, c.x, c.z, c.margin), c.on) << c.x << ", " << c.z << " margin " << c.margin;
  }
}

TEST(LabyrinthRock, APlanThatIsNoGridOfRockAndWayIsRefusedByName) {
  struct Case {
    const char* ways;
    const char* says;
  } cases[] = {
      {"..../...", "row 1 is 3 cells long, the first 4"},
      {"..x.", "row 0 holds 'x'"},
      {"##/##", "no cell is a way"},
  };
  for (const Case& c : cases) {
    try {
      ParseLabyrinthWays(c.ways);
      ADD_FAILURE() << c.ways << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.says)) << c.ways;
    }
  }
  RoomPlan plan = Plan();
  EXPECT_THROW(AddLabyrinthRock(ParseLabyrinthWays("...."), plan), std::invalid_argument) << "cells 2 wide, 6 deep";
}

}  // namespace
