// Event actors: copies of a figure's model standing in the camera's eye
// space, mirrored on the right, their queue or idle command, motions and
// slides.
#include "Char/ModelCache.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventActor.h"
#include "Event/TEventActorCommands.h"
#include "character_fixture.h"
#include "command_fixture.h"
#include "formats/msh_writer.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace command_test {
namespace {

// The figure's model is the source that CreateEventActor copies, so each test can change or read
// an actor and then compare it with a figure that should have stayed as it was.
class EventActorTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Camera();
    mesh = character_test::MotionMesh({5, 5, 5});
    figure = character_test::MakeCharacter(scene, {0, 0, 0}, 0.5f, TCharacter::RankEventFigure, &mesh,
                                           character_test::PartCloth());
  }
  void TearDown() override {
    // The figure goes before the base fixture takes down the scene it was made in.
    figure.reset();
    CommandTest::TearDown();
  }
  // The actor belongs to the event manager, which lists it in GetActors. The reference holds only
  // as long as the manager keeps the actor, so it must not be used once the event has ended.
  TEventActor& Make(uint8_t side) { return *CreateEventActor(&figure->GetModel(), side); }

  vornSDK::DX8::CMesh8 mesh;
  smart_ptr<TCharacter> figure;
};

TEST_F(EventActorTest, ActorsStandInTheEyeSpaceMirroredOnTheRight) {
  TEventActor& left = Make(TEventActor::LeftSide);
  TEventActor& right = Make(TEventActor::RightSide);
  EXPECT_EQ(left.GetBody()->GetParent(), scene.get());
  EXPECT_EQ(GetEventManager()->GetActors().size(), 2u);
  EXPECT_NEAR(left.GetBody()->localMatrix._11, 0.95f, 1e-6f);
  EXPECT_NEAR(right.GetBody()->localMatrix._11, -0.95f, 1e-6f) << "mirrored in x";
  EXPECT_NEAR(right.GetBody()->localMatrix._33, 0.95f, 1e-6f);
  EXPECT_EQ(left.GetMainMesh()->motion, 0u);
  EXPECT_NE(left.GetMainMesh(), figure->GetMainMesh()) << "a copy";
  // The position is written straight into the matrix, so SetDirty has to follow before anything
  // derived from it is read. UpdatePlacement then puts the actor back at its offset from the moved
  // eye.
  eye->localMatrix._41 = 10.0f;
  eye->SetDirty();
  right.UpdatePlacement();
  D3DXVECTOR3 placed;
  right.GetBody()->GetPositionRelativeTo(eye.get(), placed);
  EXPECT_NEAR(placed.x, 3.0f, 1e-5f) << "follows the eye";
  EXPECT_NEAR(placed.y, -1.2f, 1e-5f);
  EXPECT_NEAR(placed.z, 2.5f, 1e-5f);
  // This is the determinant of the x and z part of the matrix. A turn about the y axis leaves it
  // unchanged, so it is the product of the two scales: -0.95 * 0.95 = -0.9025. A lost mirror would
  // make it positive, and a lost scale would bring its size to 1.
  EXPECT_NEAR(right.GetBody()->localMatrix._11 * right.GetBody()->localMatrix._33 -
                  right.GetBody()->localMatrix._13 * right.GetBody()->localMatrix._31,
              -0.95f * 0.95f, 1e-4f)
      << "still mirrored and scaled after the turn";
}

TEST_F(EventActorTest, TheFaceOfAMirroredActorIsMirroredBack) {
  vorn_test::TempDir dir;
  ASSERT_TRUE(vorn_test::MountArchive(dir, {{"face.msh", vorn_tools::WriteMsh(vorn_tools::MakeQuadMsh("face", "face", ""))}}));
  figure->GetModel().SetPart(TEventActor::FaceNode, "face.msh", "", "");
  // Reads the first float of the vertex data as the x of the first vertex, which holds only while
  // a vertex begins with its position.
  auto firstX = [](vornSDK::DX8::CMesh8& mesh) { return reinterpret_cast<const float*>(mesh.GetVertices(0))[0]; };
  const float modelX = firstX(*figure->GetModel().GetAnimatedAttachments().at(TEventActor::FaceNode));
  // With x at 0 the mirrored and the plain face would compare equal, and the checks below would
  // prove nothing.
  ASSERT_NE(modelX, 0.0f);
  for (uint8_t side : {TEventActor::LeftSide, TEventActor::RightSide}) {
    TEventActor& actor = Make(side);
    // The face is taken as the last mesh on its node's frame, so a mesh added there after it would
    // be read instead.
    vornSDK::DX8::CMesh8& face = actor.GetFrameSet()->GetFrame(TEventActor::FaceNode)->GetMeshes().back();
    EXPECT_EQ(firstX(face), side == TEventActor::RightSide ? -modelX : modelX) << int(side);
  }
  EXPECT_EQ(firstX(*figure->GetModel().GetAnimatedAttachments().at(TEventActor::FaceNode)), modelX)
      << "the model's own face is untouched";
  // Models cached during this test are dropped before their temporary archive is unmounted, so
  // that they do not carry over into later tests.
  ReleaseModelCache();
  vorn_test::UnmountArchive();
}

// Follows one frame counter through the order of precedence: with neither queue nor idle command
// it stays at 0, the idle command moves it to 1, a queued set motion puts it back to 0 in place of
// the idle command, and then the idle command moves it on again.
TEST_F(EventActorTest, QueueElseIdleCommandAndMotions) {
  TEventActor& actor = Make(TEventActor::LeftSide);
  for (int i = 0; i < 3; ++i) actor.Update();
  EXPECT_EQ(actor.GetMainMesh()->frame, 0u) << "no idle command: it stands still";
  actor.SetIdleCommand(smart_ptr<TEventCommand>(new TActorAnimateCommand(&actor)));
  actor.Update();
  EXPECT_EQ(actor.GetMainMesh()->frame, 1u);
  actor.AddCommand(smart_ptr<TEventCommand>(new TActorAnimateCommand(&actor)));
  actor.AddCommand(smart_ptr<TEventCommand>(new TActorSetMotionCommand(&actor, 0, 1)));
  EXPECT_TRUE(actor.Update()) << "the animate command is dropped unrun, the set motion is instant";
  EXPECT_EQ(actor.GetMainMesh()->frame, 0u) << "the playing motion restarts; the idle command did not run";
  actor.Update();
  EXPECT_EQ(actor.GetMainMesh()->frame, 1u) << "the idle command runs again";
  // Motion 0 is already playing at frame 1, so the command goes on to frame 2. A restart would
  // have shown frame 1 again.
  TActorMotionCommand same(&actor, 0, 1, 0);
  EXPECT_FALSE(same.Execute());
  EXPECT_EQ(actor.GetMainMesh()->frame, 2u) << "the same motion continues";
  for (uint16_t passes : {0, 2}) {
    TActorMotionCommand play(&actor, 2, passes, 1);
    // Starts at 1 because the execution that reports done does not enter the loop body. A pass
    // over five frames takes four steps, so 0 passes, which count as one, give 4 executions and 2
    // passes give 8.
    int executions = 1;
    while (!play.Execute()) ++executions;
    EXPECT_EQ(executions, 4 * (passes < 1 ? 1 : passes)) << passes;
  }
}

TEST_F(EventActorTest, SlidesInAndOutOverTwentyFrames) {
  for (uint8_t side : {TEventActor::LeftSide, TEventActor::RightSide}) {
    TEventActor& actor = Make(side);
    const float start = side == TEventActor::LeftSide ? -3.0f : 3.0f;
    EXPECT_EQ(actor.offset.x, start);
    // The second argument picks the direction: 1 slides in and 0 slides out. Either way the actor
    // covers 2.3 units, between 3.0 and 0.7 from the middle, and only the twentieth execution
    // reports done.
    TActorSlideCommand in(&actor, 1);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(in.Execute(), k == 20);
    EXPECT_NEAR(actor.offset.x, side == TEventActor::LeftSide ? -0.7f : 0.7f, 1e-5f);
    TActorSlideCommand out(&actor, 0);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(out.Execute(), k == 20);
    EXPECT_NEAR(actor.offset.x, start, 1e-5f);
  }
}

TEST_F(EventActorTest, TheEventsEndTakesTheActorsAway) {
  // Counted before the actor is made, because its body becomes a child of the scene. Equal counts
  // at the end show that the body was taken out again, not just the manager's entry.
  const size_t before = scene->GetChildren().size();
  TEventActor& actor = Make(TEventActor::RightSide);
  TEventManager& manager = *GetEventManager();
  manager.BeginEvent();
  manager.AddCommand(smart_ptr<TEventCommand>(new TActorSlideCommand(&actor, 1)));
  EXPECT_EQ(event_test::RunUntilIdle(trace), 21u) << "twenty to slide, one to end";
  EXPECT_TRUE(manager.GetActors().empty());
  EXPECT_EQ(scene->GetChildren().size(), before);
}

}  // namespace
}  // namespace command_test
