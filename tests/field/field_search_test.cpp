// The field manager's character maps, target searches and chasers, with test
// characters on a flat body world and the walls each test puts up.
#include <gtest/gtest.h>

#include <cmath>

#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Map/TMapCollision.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "collision/collision_fixtures.h"

namespace character_test {
namespace {

using collision_test::Triangle;
using vornSDK::DX8::CCollisionMesh;

// Places candidates around one searcher and checks whom the field manager picks. Ally files a
// character through AddCharacter, where SearchTarget looks; Enemy files one in the map's enemy
// map, where SearchEnemy, FindEnemyInSight and FindFrontTarget look, and gives it a status. The
// fixture's wrappers preset the outputs to NoId and Untouched, so a failed search that writes to
// them is noticed. The field manager, status manager and current collisions are shared state: an
// object manager must exist before an enemy is filed, and ClearField separates cases within a
// test.
constexpr uint32_t NoId = 777;
// About 15.6 long, so no unit direction can equal it.
const D3DXVECTOR3 Untouched(9, 9, 9);

// A state that says whether its character is disengaged.
class TSideState : public TCharState {
 public:
  TSideState(TCharacter* owner, bool disengaged) : TCharState(owner), disengaged(disengaged) {}
  void Enter() override {}
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return false; }
  bool UpdateMotion() override { return false; }
  void Leave() override {}
  // The one answer the searches need from this state; the rest of the class does nothing.
  bool IsDisengaged() const override { return disengaged; }

 private:
  bool disengaged;
};

class FieldSearchTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    ReleaseStatusManager();
    field = GetFieldManager();
    // GetEnemies answers null until a map has an object manager, and Enemy writes through that
    // pointer.
    field->CreateObjectManager("search.bmap");
    SetWalls({});
    // The fixture files the searcher in neither map, so it is no candidate itself unless a test
    // makes it one.
    searcher = MakeCharacter(scene, {0, 0, 0});
  }
  void TearDown() override {
    enemies.clear();
    heroSide.clear();
    ReleaseCurrentCollisions();
    ReleaseStatusManager();
    CharacterTest::TearDown();
  }
  // Replaces the whole world with a floor from -20 to 20 plus the given walls, so a call with an
  // empty list takes earlier walls away. The mesh is filled before Build, and one world serves as
  // all three current collisions.
  void SetWalls(const std::vector<Triangle>& walls) {
    smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
    std::vector<Triangle> geometry = collision_test::FloorQuad(-20, -20, 20, 20);
    collision_test::Append(geometry, walls);
    collision_test::Collect(*mesh, geometry);
    smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
    world->Build();
    SetCurrentCollisions(world, world, world);
  }
  // Turns a character to face along a horizontal direction (not normalised
  // again, so that a test can give a dot exactly).
  static void Face(TCharacter& character, const D3DXVECTOR3& facing) {
    D3DXMATRIX& m = character.GetBodyNode()->localMatrix;
    // The body looks along its negative z axis, so the third row holds the facing negated: an
    // unturned node has _33 = 1 and faces (0, 0, -1).
    m._31 = -facing.x;
    m._32 = -facing.y;
    m._33 = -facing.z;
    m._11 = facing.z;
    m._13 = -facing.x;
    character.GetBodyNode()->SetDirty();
  }
  // A hero-side candidate with a battle method of the level (none below 0).
  TCharacter* Ally(const D3DXVECTOR3& at, int level = 1) {
    smart_ptr<TCharacter> character = MakeCharacter(scene, at);
    if (level >= 0) {
      auto* method = new TSphereBattleMethod(character.get(), {0.5f}, 0.5f);
      method->level = static_cast<uint32_t>(level);
      character->SetBattleMethod(smart_ptr<TBattleMethod>(method));
    }
    // AddCharacter is given only a raw pointer; this reference keeps the character alive for as
    // long as the test uses it.
    heroSide.push_back(character);
    field->AddCharacter(character.get());
    return character.get();
  }
  // An enemy in the map's enemy map, with a status that has found a target
  // or not.
  TCharacter* Enemy(const D3DXVECTOR3& at, bool targetFound = true) {
    smart_ptr<TCharacter> character = MakeCharacter(scene, at);
    (*field->GetEnemies())[character->GetId()] = character;
    smart_ptr<TEnemyStatus> status(new TEnemyStatus);
    status->TargetFound = targetFound ? 1 : 0;
    GetStatusManager()->AddEnemyStatus(character->GetId(), status);
    enemies.push_back(character);
    return character.get();
  }
  // A fresh map: both character maps and the enemy map emptied.
  void ClearField() {
    // The enemy map must be emptied before LeaveMap, after which GetEnemies is null. The hero side
    // is released only once the field has dropped its pointers. The searcher's position and facing
    // and the walls stay as they were.
    field->GetEnemies()->clear();
    enemies.clear();
    field->LeaveMap();
    heroSide.clear();
    field->CreateObjectManager("search.bmap");
  }
  // The cast is unchecked: use it only on characters that Ally made with a level of 0 or more.
  TSphereBattleMethod& MethodOf(TCharacter* character) {
    return static_cast<TSphereBattleMethod&>(character->GetBattleMethod());
  }
  uint32_t SearchTarget(uint8_t mode, float front, float around, uint32_t level = 1) {
    uint32_t id = NoId;
    D3DXVECTOR3 direction = Untouched;
    const bool found = field->SearchTarget(&id, &direction, searcher.get(), mode, level, &front, &around);
    // Relies on no character having the id 777, which would look like an untouched output.
    EXPECT_EQ(found, id != NoId);
    if (!found) {
      EXPECT_EQ(direction, Untouched) << "outputs untouched";
    }
    return id;
  }
  uint32_t SearchEnemy(uint8_t mode, float front, float around) {
    uint32_t id = NoId;
    D3DXVECTOR3 direction = Untouched;
    const bool found = field->SearchEnemy(&id, &direction, searcher.get(), mode, &front, &around);
    EXPECT_EQ(found, id != NoId);
    if (!found) {
      EXPECT_EQ(direction, Untouched) << "outputs untouched";
    }
    return id;
  }
  uint32_t FindInSight(uint8_t mode, float front, float around) {
    uint32_t id = NoId;
    const bool found = field->FindEnemyInSight(&id, searcher.get(), mode, &front, &around);
    EXPECT_EQ(found, id != NoId);
    return id;
  }
  uint32_t FindFront(float range, D3DXVECTOR3* direction = nullptr) {
    uint32_t id = NoId;
    D3DXVECTOR3 out = Untouched;
    const bool found = field->FindFrontTarget(&id, &out, searcher.get(), range);
    EXPECT_EQ(found, id != NoId);
    if (!found) {
      EXPECT_EQ(out, Untouched) << "outputs untouched";
    }
    // After a failed search the caller receives Untouched, not a zero vector.
    if (direction != nullptr) *direction = out;
    return id;
  }

  TFieldManager* field = nullptr;
  smart_ptr<TCharacter> searcher;
  std::vector<smart_ptr<TCharacter>> heroSide;
  std::vector<smart_ptr<TCharacter>> enemies;
};

// The searcher stands at the origin facing -z (its body node is unturned).

TEST_F(FieldSearchTest, EqualScoresGoToTheLowerId) {
  // The pair mirrors each other across the facing: both are about 3.16 away with a dot of about
  // 0.95, so only the id can decide. The first one made has the lower id, and the range of 3.5
  // just takes in both.
  TCharacter* left = Ally({-1, 0, -3});
  Ally({1, 0, -3});
  EXPECT_EQ(SearchTarget(10, 5, 0), left->GetId()) << "front";
  EXPECT_EQ(SearchTarget(11, 0, 5), left->GetId()) << "around";
  TCharacter* enemy = Enemy({-1, 0, -3});
  Enemy({1, 0, -3});
  EXPECT_EQ(SearchEnemy(0, 5, 0), enemy->GetId());
  EXPECT_EQ(FindFront(3.5f), enemy->GetId());
}

TEST_F(FieldSearchTest, TheFrontTestNeedsTheCandidateInsideTheRangeAndAboveTheDot) {
  // Both limits are strict. A candidate 4 away fails at range 4.0 and passes at 4.001. For one
  // along +x the dot is simply facing.x, so 0.17 fails and 0.1701 passes, a cone of about 80
  // degrees to each side.
  const struct {
    const char* what;
    D3DXVECTOR3 facing;
    D3DXVECTOR3 at;
    float range;
    bool found;
  } cases[] = {
      {"straight ahead", {0, 0, -1}, {0, 0, -4}, 4.001f, true},
      {"exactly at the range", {0, 0, -1}, {0, 0, -4}, 4.0f, false},
      {"a dot of exactly 0.17", {0.17f, 0, -0.98544f}, {2, 0, 0}, 5.0f, false},
      {"a dot just above 0.17", {0.1701f, 0, -0.98543f}, {2, 0, 0}, 5.0f, true},
      {"behind", {0, 0, -1}, {0, 0, 2}, 5.0f, false},
  };
  for (const auto& c : cases) {
    ClearField();
    Face(*searcher, c.facing);
    TCharacter* candidate = Ally(c.at);
    EXPECT_EQ(SearchTarget(10, c.range, 0), c.found ? candidate->GetId() : NoId) << c.what;
    Enemy(c.at);
    EXPECT_EQ(SearchEnemy(0, c.range, 0) != NoId, c.found) << c.what;
  }
}

TEST_F(FieldSearchTest, ModesChooseTheTestsAndTheLowModesLookOnlyBelowTheLevelPlusFive) {
  TCharacter* ahead = Ally({0, 0, -2}, 15);
  // Modes 0 and 10 test the front, 1 and 11 around, 2 and 12 both. Below 10 the candidate's level
  // must also be under the searcher's plus 5. A range of 0 shuts its test, yet modes 0 and 1 still
  // ask the level there, so an unmet range does not spare that query.
  const struct {
    uint8_t mode;
    uint32_t searcherLevel;
    float front, around;
    bool found;
    bool levelAsked;
  } cases[] = {
      {0, 10, 5, 0, false, true},   // 15 = 10 + 5
      {0, 11, 5, 0, true, true},    // 15 < 16
      {1, 11, 0, 5, true, true},
      {2, 10, 5, 5, false, true},
      {10, 1, 5, 0, true, false},   // the level is not looked at
      {11, 1, 0, 5, true, false},
      {12, 1, 5, 5, true, false},
      {0, 11, 0, 5, false, true},   // front only, out of the front range
      {1, 11, 5, 0, false, true},   // around only, out of the around range
      {10, 1, 0, 5, false, false},
      {3, 99, 5, 5, false, false},  // no such mode
  };
  for (const auto& c : cases) {
    // The counter adds up over searches, so it is cleared for each row.
    MethodOf(ahead).levelQueries = 0;
    EXPECT_EQ(SearchTarget(c.mode, c.front, c.around, c.searcherLevel) == ahead->GetId(), c.found)
        << "mode " << int(c.mode) << " level " << c.searcherLevel;
    EXPECT_EQ(MethodOf(ahead).levelQueries != 0, c.levelAsked) << "mode " << int(c.mode);
  }
  // A candidate without a battle method has no level: only modes 10 to 12.
  ClearField();
  TCharacter* bare = Ally({0, 0, -2}, -1);
  EXPECT_EQ(SearchTarget(2, 5, 5), NoId);
  EXPECT_EQ(SearchTarget(12, 5, 5), bare->GetId());
}

TEST_F(FieldSearchTest, TheHeroesHidingClassSkillShrinksTheEnemiesRanges) {
  THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  // The shrinking needs the class bit and a running countdown together; passive 30 then
  // strengthens it. A range of 5 becomes 2.0, or 1.0 with the passive, and each distance lies 0.1
  // to one side of that limit.
  const struct {
    uint32_t classBit;
    uint16_t countdown;
    bool passive;
    float distance;
    bool found;
  } cases[] = {
      {0x20000, 100, false, 1.9f, true},  {0x20000, 100, false, 2.1f, false},  // 0.4 x 5
      {0x20000, 100, true, 0.9f, true},   {0x20000, 100, true, 1.1f, false},   // 0.2 x 5
      {0x20000, 0, true, 4.9f, true},                                          // the skill not running
      {0x1, 100, true, 4.9f, true},                                            // another class
  };
  for (const auto& c : cases) {
    ClearField();
    TCharacter* candidate = Ally({0, 0, -c.distance});
    hero->ChangeClass(c.classBit);
    hero->SetClassSkillCountdown(c.countdown);
    hero->SetPassive(30, c.passive, 0.0f);
    const uint32_t expected = c.found ? candidate->GetId() : NoId;
    EXPECT_EQ(SearchTarget(10, 5, 0), expected) << c.distance << " front";
    EXPECT_EQ(SearchTarget(11, 0, 5), expected) << c.distance << " around";
  }
  // The allies' own search is not shrunk.
  Enemy({0, 0, -4.9f});
  EXPECT_NE(SearchEnemy(0, 5, 0), NoId);
}

TEST_F(FieldSearchTest, ACandidateStraightAboveIsNeverReturnedAndOneAtTheCentreIsPassedOver) {
  // The searcher stands in a pit: the candidate's centre is straight above.
  searcher->SetPosition({0, -3, 0});
  Ally({0, 0, 0});
  Ally({0, 0, -3});
  // The candidate above is 3 away, the other about 4.24. The nearer one wins but has no horizontal
  // direction, and the search then answers false instead of falling back to the second.
  EXPECT_EQ(SearchTarget(12, 5, 5), NoId) << "the best is straight above";
  Enemy({0, 0, 0});
  Enemy({0, 0, -3});
  EXPECT_EQ(SearchEnemy(2, 5, 5), NoId);

  // At the searcher's very centre: no direction, so another candidate wins.
  ClearField();
  searcher->SetPosition({0, 0, 0});
  Ally({0, 0, 0});
  TCharacter* ally = Ally({0, 0, -4});
  // Unlike the case above, a candidate at distance 0 is skipped during the search, so the one 4
  // away is still returned.
  EXPECT_EQ(SearchTarget(12, 5, 5), ally->GetId());
  Enemy({0, 0, 0});
  TCharacter* enemy = Enemy({0, 0, -4});
  EXPECT_EQ(SearchEnemy(2, 5, 5), enemy->GetId());
  EXPECT_EQ(FindInSight(2, 5, 5), enemy->GetId());
  EXPECT_EQ(FindFront(5), enemy->GetId());

  // A monster fighting for the hero searches the enemy map it stands in
  // itself, here off the floor: it never finds itself.
  ClearField();
  Enemy({0, 1.5f, 0});
  searcher = enemies.back();
  EXPECT_EQ(FindInSight(1, 0, 5), NoId);
  EXPECT_EQ(SearchEnemy(1, 0, 5), NoId);
  TCharacter* other = Enemy({0, 0, -3});
  // The searcher has the lower id and is met first; it must be passed over without ending the
  // search. The other is about 3.35 away, inside the range of 5.
  EXPECT_EQ(FindInSight(1, 0, 5), other->GetId());
}

TEST_F(FieldSearchTest, ABlockedLineOfSightAnswersFalseAndLeavesTheOutputs) {
  // Near the far end: a segment is tested against the faces of its end's cell.
  SetWalls(collision_test::WallFacingMinusZ(-3.5f, -5, 5, -1, 4));
  // Both candidates stand half a unit behind the wall and within every range used here, so only
  // the wall can refuse them. The same searches succeed once it is gone.
  Ally({0, 0, -4});
  Enemy({0, 0, -4});
  EXPECT_EQ(SearchTarget(12, 5, 5), NoId);
  EXPECT_EQ(SearchEnemy(2, 5, 5), NoId);
  EXPECT_EQ(FindInSight(2, 5, 5), NoId);
  EXPECT_EQ(FindFront(5), NoId);
  SetWalls({});
  D3DXVECTOR3 direction;
  EXPECT_NE(SearchTarget(12, 5, 5), NoId);
  EXPECT_NE(FindFront(5, &direction), NoId);
  EXPECT_EQ(direction, D3DXVECTOR3(0, 0, -1));
}

TEST_F(FieldSearchTest, TheAlliesSearchPassesOverEnemiesWhoseStateIsDisengaged) {
  TCharacter* turned = Enemy({0, 0, -2});
  turned->ChangeState(smart_ptr<TCharState>(new TSideState(turned, true)));
  TCharacter* fighting = Enemy({0, 0, -4});
  fighting->ChangeState(smart_ptr<TCharState>(new TSideState(fighting, false)));
  // The disengaged enemy is nearer, 2 against 4, and would win if its state were not asked.
  EXPECT_EQ(SearchEnemy(2, 5, 5), fighting->GetId());
  const float front = 5, around = 5;
  // Calls the manager directly because the wrapper always passes both outputs.
  EXPECT_TRUE(field->SearchEnemy(nullptr, nullptr, searcher.get(), 0, &front, &around)) << "outputs may be null";
  EXPECT_EQ(SearchEnemy(7, 5, 5), NoId) << "no such mode";
}

TEST_F(FieldSearchTest, InSightIsTheFirstEnemyInIdOrderThatHasATargetAndCanBeSeen) {
  // Gives a dot of 0.766 towards +x, which just fails this search's front test, narrower than that
  // of SearchTarget. The enemy at (2, 0, -0.1) reaches about 0.797 and passes; the later one is
  // nearer and has about 0.877, but a higher id.
  Face(*searcher, {0.766f, 0, -0.64284f});
  Enemy({2, 0, 0}, false);  // no target: never in sight
  TCharacter* first = Enemy({2, 0, -0.1f});
  Enemy({1, 0, -0.2f});
  EXPECT_EQ(FindInSight(0, 5, 0), first->GetId()) << "the first qualifying, not the nearest";
  // In the first row even the nearest enemy, about 1.02 away, lies beyond the front range of 0.9.
  // Mode 3 finds nothing whatever the ranges.
  const struct {
    uint8_t mode;
    float front, around;
    bool found;
  } cases[] = {{0, 0.9f, 0, false}, {1, 0, 5, true}, {2, 0, 5, true}, {3, 5, 5, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindInSight(c.mode, c.front, c.around) != NoId, c.found) << int(c.mode);
  }
  // The dot alone: nothing but the enemy straight along +x.
  ClearField();
  Enemy({2, 0, 0});
  EXPECT_EQ(FindInSight(0, 5, 0), NoId);
  EXPECT_NE(FindInSight(1, 0, 5), NoId) << "around there is no cone";
}

TEST_F(FieldSearchTest, TheFrontTargetIsTheBestDotSquaredOverDistanceSeenByARay) {
  Enemy({0, 0, -2.5f});                     // dot 1, score 0.4
  TCharacter* aside = Enemy({0.6f, 0, -0.8f});  // dot 0.8, score 0.64
  // Its dot is -1, and squaring would hide the sign: 1 / 0.5 = 2 would beat both others, so the
  // sign has to be checked before scoring.
  Enemy({0, 0, 0.5f});                      // behind
  D3DXVECTOR3 direction;
  EXPECT_EQ(FindFront(3.0f, &direction), aside->GetId());
  EXPECT_NEAR(direction.x, 0.6f, 1e-5f) << "flat and unit";
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_NEAR(direction.z, -0.8f, 1e-5f);
  EXPECT_TRUE(field->FindFrontTarget(nullptr, &direction, searcher.get(), 3.0f)) << "no id asked for";
  EXPECT_EQ(FindFront(1.01f), aside->GetId());
  EXPECT_EQ(FindFront(0.99f), NoId) << "nothing within the range";
  // The ray to the best is blocked: no target, though another could be seen.
  SetWalls(collision_test::WallFacingMinusX(0.5f, -2, 0, -1, 4));
  // The line to the best enemy crosses x = 0.5 at z of about -0.67, inside the wall. Only the best
  // is tested by ray, so the clear enemy straight ahead is not tried.
  EXPECT_EQ(FindFront(3.0f), NoId);
}

TEST_F(FieldSearchTest, WithoutAnEnemyMapTheEnemySearchesFindNothing) {
  Ally({0, 0, -2});
  // Takes the enemy map away altogether; the searches must answer false on the null map, not
  // raise.
  field->LeaveMap();
  EXPECT_EQ(field->GetEnemies(), nullptr);
  EXPECT_EQ(SearchEnemy(2, 5, 5), NoId);
  EXPECT_EQ(FindInSight(2, 5, 5), NoId);
  EXPECT_EQ(FindFront(5), NoId);
  EXPECT_EQ(SearchTarget(12, 5, 5), NoId) << "leaving the map empties the hero side";
}

TEST_F(FieldSearchTest, ChasersAreFiledOncePerTargetAtTheEndAskedFor) {
  // A last argument of 0 files at the back and 1 at the front: 10, then 10 11, then 12 10 11.
  // Filing a chaser again moves it and adds no second entry.
  field->AddChaser(1, 10, 0);
  field->AddChaser(1, 11, 0);
  field->AddChaser(1, 12, 1);
  EXPECT_EQ((*field->GetChasers())[1], (std::list<uint32_t>{12, 10, 11}));
  field->AddChaser(1, 11, 1);
  EXPECT_EQ((*field->GetChasers())[1], (std::list<uint32_t>{11, 12, 10})) << "moved to the front";
  field->AddChaser(1, 11, 0);
  EXPECT_EQ((*field->GetChasers())[1], (std::list<uint32_t>{12, 10, 11})) << "moved to the back";
  EXPECT_EQ(field->GetFirstChaser(1), 12u);
  EXPECT_EQ(field->GetLastChaser(1), 11u);

  (*field->GetChasers())[2] = {5, 6, 5};
  // The list was written directly because AddChaser would not file 5 twice.
  field->RemoveChaser(2, 5);
  EXPECT_EQ((*field->GetChasers())[2], (std::list<uint32_t>{6, 5})) << "only the first occurrence";
  field->RemoveChaser(2, 9);
  // Target 3 has no list, and removing must not create one; count is used for the check because
  // indexing the map would file an entry itself.
  field->RemoveChaser(3, 5);
  EXPECT_EQ(field->GetChasers()->count(3), 0u) << "removing files nothing";

  // With no chaser the answer is 0, and asking files an empty list, unlike RemoveChaser.
  EXPECT_EQ(field->GetFirstChaser(4), 0u);
  EXPECT_EQ(field->GetLastChaser(4), 0u);
  EXPECT_EQ(field->GetChasers()->count(4), 1u) << "the empty list is filed";
  field->LeaveMap();
  EXPECT_TRUE(field->GetChasers()->empty());
}

TEST_F(FieldSearchTest, RemovingACharacterTakesItFromTheMapOfItsSide) {
  TCharacter* ally = Ally({0, 0, -2});
  (*field->GetAllies())[ally->GetId()] = heroSide.back();
  TCharacter* enemy = Enemy({0, 0, -3});
  // The rows build on one another: each removal stays in force, so the ally is still gone in the
  // last row.
  const struct {
    const char* what;
    uint32_t id;
    bool allyStays, enemyStays;
  } cases[] = {
      {"unknown", 999, true, true},
      {"hero side", ally->GetId(), false, true},
      {"enemy", enemy->GetId(), false, false},
  };
  for (const auto& c : cases) {
    field->RemoveCharacter(c.id);
    EXPECT_EQ(field->FindCharacter(ally->GetId()) != nullptr, c.allyStays) << c.what;
    EXPECT_EQ(field->GetAllies()->count(ally->GetId()) != 0, c.allyStays) << c.what;
    EXPECT_EQ(field->FindEnemy(enemy->GetId()) != nullptr, c.enemyStays) << c.what;
  }
  // The test's own vector holds the one reference left, which also keeps the pointer used below
  // valid.
  EXPECT_EQ(enemies.back().use_count(), 1) << "the enemy map's reference is dropped";
  EXPECT_EQ(heroSide.back().use_count(), 1) << "the allies map's reference is dropped";
  field->LeaveMap();
  // With the map left there is no enemy map; the removal and the lookup must both cope with that.
  field->RemoveCharacter(999);
  EXPECT_EQ(field->FindEnemy(enemy->GetId()), nullptr);
}

}  // namespace
}  // namespace character_test
