// A character's frame: the state's steps and hand-overs, the results that ask
// for removal, the ids, the no-hit countdown and movement in the body's axes.
#include <gtest/gtest.h>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "HitEffect/THitEffect.h"
#include "character_fixture.h"
#include "formats/exm_writer.h"
#include "support/memory_stream.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

using Trace = std::vector<std::string>;

// One cloth node whose poses both stand at (1, 0, 0): posed, it moves there.
smart_ptr<CExtensionFrame> OneNodeCloth() {
  vorn_tools::ExmFile file;
  file.poseNames = {"P0", "P1"};
  // Both poses are equal, so blending gives the same place at any frame. The tests read the x
  // translation in _41: 0 means never posed, 1 means posed.
  vorn_tools::ExmPose at;
  at.position[0] = 1.0f;
  file.frames.push_back({0, {at, at}});
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(vorn_tools::WriteExm(file));
  return smart_ptr<CExtensionFrame>(new CExtensionFrame(stream, nullptr, "exmdef"));
}

class CharacterFrameTest : public CharacterTest {
 protected:
  // Entering the state already writes to the trace, so tests that compare the trace clear it
  // afterwards. The returned pointer is a second owner: while a test holds it, the state outlives
  // its replacement.
  smart_ptr<TTraceState> Give(TCharacter& character, const std::string& name) {
    smart_ptr<TTraceState> state(new TTraceState(&character, name, trace));
    character.ChangeState(state);
    return state;
  }
  // A member of the fixture, so it outlives the characters local to a test, whose states write a
  // last entry when destroyed.
  Trace trace;
};

TEST_F(CharacterFrameTest, AHandOverInTheLogicStepRunsTheNewStateInTheSameFrame) {
  auto character = MakeCharacter(scene, {0, 0, 0});
  {
    // The inner scope gives up the test's own pointer, so that the character alone decides when A
    // is destroyed.
    smart_ptr<TTraceState> first = Give(*character, "A");
    TCharacter* owner = character.get();
    // The closure holds a plain pointer, because an owning one would make a cycle from character
    // to state to closure and back.
    first->onLogic = [this, owner] {
      owner->ChangeState(smart_ptr<TCharState>(new TTraceState(owner, "B", trace)));
    };
  }
  trace.clear();
  EXPECT_FALSE(character->Update());
  // A's Leave and B's Enter run inside A's logic step. B then gets the movement step of the same
  // frame, and A is destroyed only after that, before B's motion step, so A can finish its own
  // function safely alive.
  EXPECT_EQ(trace, (Trace{"A.UpdateLogic", "A.Leave", "B.Enter", "UpdateLogic returned", "B.UpdateMovement", "A.~",
                          "B.UpdateMotion"}));
}

TEST_F(CharacterFrameTest, AnyStepAnsweringTrueAsksForRemovalAndSkipsTheClothAndTheBattleMethod) {
  enum Slot { Logic, Movement, Motion, None };
  for (Slot slot : {Logic, Movement, Motion, None}) {
    // Each round needs a new cloth, since a posed node would keep its 1.0 and hide a skipped pose.
    const smart_ptr<CExtensionFrame> cloth = OneNodeCloth();
    const CMesh8 mesh = MotionMesh({10});
    auto character = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh, cloth);
    // The plain pointer stays usable for the checks below, as the character owns the method from
    // the next line on.
    auto* method = new TSphereBattleMethod(character.get(), {0.5f}, 0.5f);
    character->SetBattleMethod(smart_ptr<TBattleMethod>(method));
    smart_ptr<TTraceState> state = Give(*character, "S");
    state->logicAnswer = slot == Logic;
    state->movementAnswer = slot == Movement;
    state->motionAnswer = slot == Motion;
    EXPECT_EQ(character->Update(), slot != None) << slot;
    // The battle method's frame begins whatever the state answers, while its after-image step
    // counted in steps is reached only when all three answers are false.
    EXPECT_EQ(method->beginFrames, 1) << slot;
    EXPECT_EQ(method->steps, slot == None ? 1 : 0) << slot;
    EXPECT_FLOAT_EQ(cloth->GetFrame(0)->localMatrix._41, slot == None ? 1.0f : 0.0f) << slot;
  }
}

TEST_F(CharacterFrameTest, WithTheKeyFlagClearTheClothIsNotPosed) {
  const smart_ptr<CExtensionFrame> cloth = OneNodeCloth();
  const CMesh8 mesh = MotionMesh({1});
  auto character = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh, cloth);
  Give(*character, "S");
  // The cleared flag has to be tried first: once the cloth has been posed, _41 would stay at 1.0
  // and the check would prove nothing.
  character->SetKeyFlag(0);
  character->Update();
  EXPECT_FLOAT_EQ(cloth->GetFrame(0)->localMatrix._41, 0.0f);
  character->SetKeyFlag(1);
  character->Update();
  EXPECT_FLOAT_EQ(cloth->GetFrame(0)->localMatrix._41, 1.0f);
}

// A key that counts the frames it was applied on.
class TCountingKey : public TAniKey {
 public:
  // The count is held by reference, so the integer must outlive the animation list that owns the
  // key.
  explicit TCountingKey(int& count) : count(count) {}
  void Apply(TCharacter*) override { ++count; }
  int& count;
};

TEST_F(CharacterFrameTest, TheKeysOfTheCurrentMotionRunWhileTheKeyFlagIsSet) {
  int applied = 0;
  const CMesh8 mesh = MotionMesh({10, 10});
  auto character = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh);
  TAnimationList& list = character->GetAnimationList();
  // The mesh has two motions but the list gets one entry, which leaves motion 1 without any.
  list.motions.resize(1);
  list.motions[0].push_back(smart_ptr<TAniKey>(new TCountingKey(applied)));
  // This state's motion slot steps nothing, so the keys counted in the loop below are applied by
  // the character's update itself.
  Give(*character, "S");
  struct Case {
    uint32_t motion;
    uint8_t keyFlag;
    int applied;
  };
  // Motion 1 lies past the list: it has no keys.
  for (const Case& c : {Case{0, 1, 1}, Case{0, 0, 0}, Case{1, 1, 0}}) {
    applied = 0;
    character->GetMainMesh()->motion = c.motion;
    character->SetKeyFlag(c.keyFlag);
    character->Update();
    EXPECT_EQ(applied, c.applied) << c.motion << " " << int(c.keyFlag);
  }
  // The motion step applies them whatever the flag.
  character->GetMainMesh()->motion = 0;
  applied = 0;
  character->GetControl().StepMotion(true);
  EXPECT_EQ(applied, 1);
}

TEST_F(CharacterFrameTest, AnEmptyNextStateRaisesBeforeTheCurrentOneLeaves) {
  auto character = MakeCharacter(scene, {0, 0, 0});
  smart_ptr<TTraceState> current = Give(*character, "A");
  trace.clear();
  // The empty trace shows that the check comes before Leave, so a failed change leaves the
  // character with a working state.
  EXPECT_THROW(character->ChangeState(smart_ptr<TCharState>()), Common::CNullPointerException);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(character->GetState().get(), current.get());
}

TEST_F(CharacterFrameTest, UpdatingACharacterWithoutAStateRaisesNull) {
  auto character = MakeCharacter(scene, {0, 0, 0});
  EXPECT_THROW(character->Update(), Common::CNullPointerException);
}

TEST_F(CharacterFrameTest, IdsComeFromOneCounterSharedWithEventHits) {
  auto first = MakeCharacter(scene, {0, 0, 0});
  const uint32_t eventHit = TCharacter::AllocateId();
  auto second = MakeCharacter(scene, {0, 0, 0});
  // The set-up restarts the counter, hence the first id is 0; the id taken by hand uses up 1 and
  // the second character gets 2.
  EXPECT_EQ(first->GetId(), 0u);
  EXPECT_EQ(eventHit, 1u);
  EXPECT_EQ(second->GetId(), 2u);
}

TEST_F(CharacterFrameTest, ANewCharacterStandsOnFoundFloorWhereItWasBuilt) {
  auto character = MakeCharacter(scene, {1, 2, 3});
  const TCollisionQuery& query = *character->GetCollisionQuery();
  EXPECT_EQ(query.groundFound, 1);
  EXPECT_EQ(query.hitFloor, 1);
  EXPECT_EQ(query.groundPoint, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(character->GetBodySphereCount(), 1);
  D3DXVECTOR3 centre;
  float radius = 0.0f;
  // Index 7 lies past the count of 1 and still yields the body sphere. Its centre is raised by the
  // radius: 2 + 0.5 = 2.5.
  character->GetBodySphere(7, &centre, &radius);
  EXPECT_EQ(centre, D3DXVECTOR3(1, 2.5f, 3));
  EXPECT_FLOAT_EQ(radius, 0.5f);
}

TEST_F(CharacterFrameTest, MoveTurnsTheDeltaByTheBodysRotationOnly) {
  auto character = MakeCharacter(scene, {5, 0, 5});
  character->GetControl().SetDirection(D3DXVECTOR3(1, 0, 0));
  // The body faces along its own negative z, so two units forward become (2, 0, 0) when it looks
  // along x. The position (5, 0, 5) must not show up in the displacement.
  character->Move(D3DXVECTOR3(0, 0, -2));
  const D3DXVECTOR3 moved = *character->GetDisplacement();
  EXPECT_NEAR(moved.x, 2.0f, 1e-5f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.z, 0.0f, 1e-5f);
}

TEST_F(CharacterFrameTest, TheNoHitCountdownShowsItsEffectAndEndsIt) {
  auto character = MakeCharacter(scene, {0, 0, 0});
  auto* method = new TSphereBattleMethod(character.get(), {0.5f}, 0.5f);
  method->effectScale = 2.0f;
  character->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  Give(*character, "S");
  // The first update takes the countdown from 3 to 2 and shows the effect, scaled by the battle
  // method's 2.0.
  character->SetNoHit(true, 3);
  character->Update();
  const auto& played = GetEventManager()->GetPlayedEffects();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].effectNo, 278u);
  EXPECT_EQ(played[0].parent, nullptr);
  EXPECT_EQ(played[0].positionFrame, character->GetBodyNode().get());
  EXPECT_EQ(played[0].local, character->GetBodyNode().get());
  EXPECT_EQ(played[0].direction, D3DXVECTOR3(0, 0, 1));
  EXPECT_FLOAT_EQ(played[0].setupValue, 2.0f);
  // A pointer of the test's own, so that the effect can still be asked whether it ended after the
  // method has let go of it.
  const smart_ptr<THitEffect> effect = method->noHitEffect;
  ASSERT_TRUE(effect);
  // Renewed while it runs: only the countdown changes.
  character->SetNoHit(false, 2);
  EXPECT_EQ(method->noHitEffectFlag, 1);
  character->Update();
  EXPECT_FALSE(effect->IsEnded());
  character->Update();
  EXPECT_TRUE(effect->IsEnded());
  EXPECT_FALSE(method->noHitEffect);
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace
}  // namespace character_test
