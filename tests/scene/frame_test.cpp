// The frame tree without meshes: lazy world matrices, attach and detach,
// relative queries, moves, turns and the look-at modes, animation tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "scene_helpers.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace scene_test;

namespace {

// Takes row 3, where D3DX keeps the translation since it multiplies row vectors from the left.
// GetWorldMatrix computes and cleans a dirty frame on the way, so a position read here also
// changes what IsDirty reports afterwards.
D3DXVECTOR3 WorldPosition(const CFrame& frame) { return Row(*frame.GetWorldMatrix(), 3); }

TEST(FrameTree, WorldMatrixIsLocalTimesParentsWorld) {
  auto root = CreateFrame("root", RotationY(90.0f) * Translation(1.0f, 0.0f, 0.0f));
  auto middle = CreateFrame("middle", Translation(0.0f, 2.0f, 0.0f));
  auto leaf = CreateFrame("leaf", Translation(0.0f, 0.0f, 5.0f));
  EXPECT_TRUE(Near(WorldPosition(*leaf), D3DXVECTOR3(0.0f, 0.0f, 5.0f)));  // a root on its own
  root->AddChild(middle);
  middle->AddChild(leaf);
  EXPECT_EQ(leaf->GetParent(), middle.get());
  // The product runs from the leaf up to the root: with row vectors the leftmost matrix acts
  // first, so a point passes through the leaf's own matrix before those of its parents.
  const D3DXMATRIX expected = leaf->localMatrix * middle->localMatrix * root->localMatrix;
  EXPECT_TRUE(Near(*leaf->GetWorldMatrix(), expected));
  // (0, 2, 5) turned a quarter about y gives (5, 2, 0), then moved by x + 1.
  EXPECT_TRUE(Near(WorldPosition(*leaf), D3DXVECTOR3(6.0f, 2.0f, 0.0f)));
}

TEST(FrameTree, AttachingMovesAFrameIntoItsParentsSpace) {
  auto parent = CreateFrame("parent", Translation(1.0f, 0.0f, 0.0f));
  auto child = CreateFrame("child", Translation(0.0f, 0.0f, 5.0f));
  // This read caches the child's world matrix while it is still a root. The second read can give
  // (1, 0, 5) only if AddChild marks the child dirty, since nothing here calls SetDirty.
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(0.0f, 0.0f, 5.0f)));
  parent->AddChild(child);
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(1.0f, 0.0f, 5.0f)));
}

TEST(FrameTree, WorldMatrixIsCachedUntilMarked) {
  auto parent = CreateFrame("parent", Identity());
  auto child = CreateFrame("child", Translation(0.0f, 0.0f, 1.0f));
  parent->AddChild(child);
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(0.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(child->IsDirty());

  // Writing localMatrix directly marks nothing, so both changes stay unseen and the next read
  // still gives the cached (0, 0, 1). Code that writes the field has to call SetDirty itself.
  parent->localMatrix = Translation(3.0f, 0.0f, 0.0f);
  child->localMatrix = Translation(0.0f, 0.0f, 2.0f);
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(0.0f, 0.0f, 1.0f))) << "not marked: the old matrix";

  parent->SetDirty();  // marks the subtree
  EXPECT_TRUE(child->IsDirty());
  // Both pending changes show at once: the child's new (0, 0, 2) plus the parent's (3, 0, 0) is
  // (3, 0, 2). The parent's flag is checked after this read, because it is the child's computation
  // that has to clean it.
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(3.0f, 0.0f, 2.0f)));
  EXPECT_FALSE(parent->IsDirty()) << "the child's computation cleaned its parent too";
}

TEST(FrameTree, RemoveChildKeepsTheOthersInOrder) {
  auto parent = CreateFrame("parent", Translation(1.0f, 0.0f, 0.0f));
  auto stranger = CreateFrame("stranger", Identity());
  // The array keeps its own reference to each child, so the removed one lives on and can be
  // queried. Only b has an offset, which tells the parent's space, (1, 0, 4), from a root's, (0,
  // 0, 4).
  VTL::smart_ptr<CFrame> kids[3] = {CreateFrame("a", Identity()), CreateFrame("b", Translation(0, 0, 4)),
                                    CreateFrame("c", Identity())};
  for (auto& kid : kids) parent->AddChild(kid);
  EXPECT_FALSE(parent->RemoveChild(stranger.get()));
  EXPECT_FALSE(parent->RemoveChild(nullptr));
  // Caches b's matrix under the parent, so that the read after the removal also proves that
  // RemoveChild marks the frame dirty.
  EXPECT_TRUE(Near(WorldPosition(*kids[1]), D3DXVECTOR3(1.0f, 0.0f, 4.0f)));

  ASSERT_TRUE(parent->RemoveChild(kids[1].get()));
  ASSERT_EQ(parent->GetChildren().size(), 2u);
  EXPECT_EQ(parent->GetChildren()[0].get(), kids[0].get());
  EXPECT_EQ(parent->GetChildren()[1].get(), kids[2].get());
  EXPECT_EQ(kids[1]->GetParent(), nullptr);
  EXPECT_TRUE(Near(WorldPosition(*kids[1]), D3DXVECTOR3(0.0f, 0.0f, 4.0f))) << "a root again";
  EXPECT_FALSE(parent->RemoveChild(kids[1].get())) << "already removed";
}

TEST(FrameTree, AddChildTakesTheChildOffItsOldParent) {
  auto first = CreateFrame("first", Identity());
  auto second = CreateFrame("second", Identity());
  auto child = CreateFrame("child", Identity());
  first->AddChild(child);
  second->AddChild(child);
  EXPECT_TRUE(first->GetChildren().empty());
  ASSERT_EQ(second->GetChildren().size(), 1u);
  EXPECT_EQ(child->GetParent(), second.get());
  // Re-adding through the parent's own holder moves the child to the end.
  auto other = CreateFrame("other", Identity());
  second->AddChild(other);
  // Before the call the list is child, other; afterwards it is other, child. The size stays 2
  // because a child is taken off its old parent even when that is the parent it is being added to.
  second->AddChild(second->GetChildren()[0]);
  ASSERT_EQ(second->GetChildren().size(), 2u);
  EXPECT_EQ(second->GetChildren()[1].get(), child.get());
}

TEST(FrameTree, AFrameCannotHangUnderItselfOrItsDescendants) {
  auto root = CreateFrame("root", Identity());
  auto child = CreateFrame("child", Identity());
  root->AddChild(child);
  // In a cycle a frame's world matrix would depend on itself and could not be computed. The checks
  // after the three throws show that a refused call leaves the tree as it was: root has no parent
  // and still one child.
  EXPECT_THROW(root->AddChild(root), Common::CRuntimeException);
  EXPECT_THROW(child->AddChild(root), Common::CRuntimeException);
  EXPECT_THROW(root->AddChild(VTL::smart_ptr<CFrame>()), Common::CNullPointerException);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_EQ(root->GetChildren().size(), 1u);
}

TEST(FrameTree, DestroyingAParentLeavesHeldChildrenAsRoots) {
  auto child = CreateFrame("child", Translation(0.0f, 0.0f, 1.0f));
  {
    // This is the parent's sole holder, so the parent dies at the end of the block while the outer
    // pointer keeps the child. The dying parent has to clear the child's parent pointer and mark
    // it dirty; otherwise the child would keep a dangling parent or the cached (5, 0, 1).
    auto parent = CreateFrame("parent", Translation(5.0f, 0.0f, 0.0f));
    parent->AddChild(child);
    EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(5.0f, 0.0f, 1.0f)));
  }
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(Near(WorldPosition(*child), D3DXVECTOR3(0.0f, 0.0f, 1.0f)));
}

TEST(FrameQueries, AxesPositionAndRelativeMatrices) {
  auto reference = CreateFrame("reference", RotationY(90.0f) * Translation(0.0f, 0.0f, 10.0f));
  auto frame = CreateFrame("frame", Translation(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(Near(frame->GetPosition(), D3DXVECTOR3(2.0f, 3.0f, 4.0f)));
  // A quarter turn about y sends x to (0, 0, -1) and z to (1, 0, 0). Axis number 3 names no axis,
  // and GetAxis answers it with the zero vector.
  const struct {
    uint32_t axis;
    D3DXVECTOR3 local;
  } axes[] = {{FrameAxisX, {0, 0, -1}}, {FrameAxisY, {0, 1, 0}}, {FrameAxisZ, {1, 0, 0}}, {3, {0, 0, 0}}};
  for (const auto& c : axes) EXPECT_TRUE(Near(reference->GetAxis(c.axis), c.local)) << "axis " << c.axis;

  // The world point (2, 3, 4) seen from the reference: move by -10 z, turn back.
  D3DXVECTOR3 position;
  ASSERT_TRUE(frame->GetPositionRelativeTo(reference.get(), position));
  // Less the reference's origin the point is (2, 3, -6). Its dot products with the reference's
  // axes (0, 0, -1), (0, 1, 0) and (1, 0, 0) are 6, 3 and 2.
  EXPECT_TRUE(Near(position, D3DXVECTOR3(6.0f, 3.0f, 2.0f)));
  D3DXVECTOR3 axis(7.0f, 7.0f, 7.0f);
  ASSERT_TRUE(frame->GetAxisRelativeTo(reference.get(), axis, FrameAxisZ));
  // The frame is unturned, so its z is the world's (0, 0, 1). That is the reference's x axis
  // reversed, hence -1 in x.
  EXPECT_TRUE(Near(axis, D3DXVECTOR3(-1.0f, 0.0f, 0.0f)));
  // The sevens are a marker no axis could produce. Unlike GetAxis, which returns zero for an
  // unknown axis, this query reports success and does not write its out vector.
  axis = D3DXVECTOR3(7.0f, 7.0f, 7.0f);
  EXPECT_TRUE(frame->GetAxisRelativeTo(reference.get(), axis, 5));
  EXPECT_TRUE(Near(axis, D3DXVECTOR3(7.0f, 7.0f, 7.0f))) << "another axis number leaves it";
  D3DXMATRIX relative;
  // A null reference stands for the world, so the result is the frame's world matrix, which for a
  // root equals its local one.
  ASSERT_TRUE(frame->GetMatrixRelativeTo(nullptr, relative));
  EXPECT_TRUE(Near(relative, frame->localMatrix));

  D3DXVECTOR3 local;
  // The last argument tells a point from a direction. The point (1, 0, 10) first loses the origin
  // (0, 0, 10), and the remaining (1, 0, 0) lies along the reference's z, giving (0, 0, 1).
  ASSERT_TRUE(reference->WorldToLocal(local, D3DXVECTOR3(1.0f, 0.0f, 10.0f), true));
  EXPECT_TRUE(Near(local, D3DXVECTOR3(0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(reference->WorldToLocal(local, D3DXVECTOR3(1.0f, 0.0f, 0.0f), false));
  EXPECT_TRUE(Near(local, D3DXVECTOR3(0.0f, 0.0f, 1.0f))) << "a direction ignores the translation";
  EXPECT_TRUE(Near(reference->LocalToWorld(D3DXVECTOR3(0.0f, 0.0f, 1.0f), true), D3DXVECTOR3(1.0f, 0.0f, 10.0f)));
  EXPECT_TRUE(Near(reference->LocalToWorld(D3DXVECTOR3(0.0f, 0.0f, 1.0f), false), D3DXVECTOR3(1.0f, 0.0f, 0.0f)));
}

TEST(FrameQueries, SingularWorldMatricesFailAndChangeNothing) {
  // An all-zero matrix has no inverse, so each query that must bring something into this frame's
  // space has to return false.
  D3DXMATRIX zero;
  std::memset(&zero, 0, sizeof zero);
  auto flat = CreateFrame("flat", zero);
  auto frame = CreateFrame("frame", Translation(1.0f, 2.0f, 3.0f));

  // The nines are markers: the relative queries and WorldToLocal must leave their out values alone
  // on failure. GetInverseWorldMatrix differs and writes the identity, so a caller has to go by
  // the returned bool there.
  D3DXMATRIX out = Translation(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(frame->GetMatrixRelativeTo(flat.get(), out));
  EXPECT_TRUE(Near(out, Translation(9.0f, 9.0f, 9.0f)));
  D3DXVECTOR3 v(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(frame->GetPositionRelativeTo(flat.get(), v));
  EXPECT_FALSE(frame->GetAxisRelativeTo(flat.get(), v, FrameAxisX));
  EXPECT_FALSE(flat->WorldToLocal(v, D3DXVECTOR3(1.0f, 1.0f, 1.0f), true));
  EXPECT_TRUE(Near(v, D3DXVECTOR3(9.0f, 9.0f, 9.0f)));
  EXPECT_FALSE(flat->GetInverseWorldMatrix(out, true));
  EXPECT_TRUE(Near(out, Identity())) << "the out matrix becomes the identity";

  // The moves and turns fail too when the frame being moved is the singular one, even with no
  // reference or a regular one, and its local matrix must stay as it was.
  EXPECT_FALSE(flat->SetWorldPosition(nullptr, D3DXVECTOR3(1.0f, 1.0f, 1.0f)));
  EXPECT_FALSE(flat->SetDirection(nullptr, D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f)));
  EXPECT_FALSE(flat->LookAt(frame.get(), D3DXVECTOR3(0.0f, 0.0f, 5.0f), LookAtAimKeepY));
  EXPECT_TRUE(Near(flat->localMatrix, zero));
}

TEST(FrameMoves, SetWorldPositionPlacesTheOriginKeepingTheAxes) {
  auto parent = CreateFrame("parent", RotationY(90.0f) * Translation(10.0f, 0.0f, 0.0f));
  auto frame = CreateFrame("frame", RotationX(30.0f) * Translation(1.0f, 1.0f, 1.0f));
  parent->AddChild(frame);
  // Copied by value, because the frame's own matrix is computed anew after the move and the old
  // axes are needed for the comparison.
  const D3DXMATRIX before = *frame->GetWorldMatrix();
  // The point is given in the world but stored under a turned parent. (3, 4, 5) less the parent's
  // (10, 0, 0) is (-7, 4, 5), which along the parent's axes makes a local translation of (-5, 4,
  // -7).
  ASSERT_TRUE(frame->SetWorldPosition(nullptr, D3DXVECTOR3(3.0f, 4.0f, 5.0f)));
  EXPECT_TRUE(frame->IsDirty());
  const D3DXMATRIX& after = *frame->GetWorldMatrix();
  EXPECT_TRUE(Near(Row(after, 3), D3DXVECTOR3(3.0f, 4.0f, 5.0f)));
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(Near(Row(after, row), Row(before, row))) << "row " << row;

  // In the reference's space: its point (0, 0, 1) is the world point (11, 0, 0).
  ASSERT_TRUE(frame->SetWorldPosition(parent.get(), D3DXVECTOR3(0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(Near(WorldPosition(*frame), D3DXVECTOR3(11.0f, 0.0f, 0.0f)));
}

TEST(FrameMoves, SetDirectionTurnsZAlongTheDirection) {
  auto parent = CreateFrame("parent", RotationY(45.0f) * Translation(0.0f, 5.0f, 0.0f));
  auto frame = CreateFrame("frame", RotationX(20.0f));
  parent->AddChild(frame);
  // Neither vector has unit length, yet the resulting axes must: (2, 0, 0) becomes (1, 0, 0) and
  // (0, 1, 1) becomes (0, h, h). With a null reference they are world vectors, so the parent's 45
  // degree turn has to be undone in the local matrix.
  ASSERT_TRUE(frame->SetDirection(nullptr, D3DXVECTOR3(2.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 1.0f, 1.0f)));
  const D3DXMATRIX& world = *frame->GetWorldMatrix();
  EXPECT_TRUE(Near(Row(world, 2), D3DXVECTOR3(1.0f, 0.0f, 0.0f)));
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(Row(world, 1), D3DXVECTOR3(0.0f, h, h))) << "up, square to the direction";
  EXPECT_TRUE(Near(Row(world, 3), D3DXVECTOR3(0.0f, 5.0f, 0.0f))) << "the origin stays";

  // In the reference's space: the parent's z is the world's (1, 0, 1) / sqrt 2.
  ASSERT_TRUE(frame->SetDirection(parent.get(), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f)));
  EXPECT_TRUE(Near(Row(*frame->GetWorldMatrix(), 2), D3DXVECTOR3(h, 0.0f, h)));
}

TEST(FrameMoves, SetDirectionRefusesDegenerateVectors) {
  auto frame = CreateFrame("frame", Translation(1.0f, 2.0f, 3.0f));
  // In each case the cross product of up and direction is zero, so there is no x axis to build
  // from. The call has to refuse before it writes anything to the frame.
  const struct {
    const char* what;
    D3DXVECTOR3 direction, up;
  } cases[] = {
      {"parallel", {0, 0, 1}, {0, 0, 1}},
      {"zero direction", {0, 0, 0}, {0, 1, 0}},
      {"zero up", {0, 0, 1}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(frame->SetDirection(nullptr, c.direction, c.up)) << c.what;
    EXPECT_TRUE(Near(frame->localMatrix, Translation(1.0f, 2.0f, 3.0f))) << c.what;
  }
}

TEST(FrameMoves, MultiplyMatrixBeforeActsInOwnAxesAfterInParents) {
  auto frame = CreateFrame("frame", RotationY(90.0f) * Translation(5.0f, 0.0f, 0.0f));
  // With true the new matrix goes on the left of the local one, so the step is turned by the
  // frame's 90 degrees and lands on x: 5 + 1 = 6. With false it goes on the right and the step is
  // added unturned. Each call must also mark the frame, or the second read would return the cached
  // position.
  frame->MultiplyMatrix(Translation(0.0f, 0.0f, 1.0f), true);  // one step along its own z (world +x)
  EXPECT_TRUE(Near(WorldPosition(*frame), D3DXVECTOR3(6.0f, 0.0f, 0.0f)));
  frame->MultiplyMatrix(Translation(0.0f, 0.0f, 1.0f), false);  // one step along the parent's z
  EXPECT_TRUE(Near(WorldPosition(*frame), D3DXVECTOR3(6.0f, 0.0f, 1.0f)));
}

// Look-at: a frame at the origin (or where the case says) under an unturned
// reference turns toward a target; its world axes afterwards.
TEST(FrameLookAt, ModesAndTheAxesTheyKeep) {
  const float h = std::sqrt(0.5f);
  // The aim mode tilts z to the target and y with it: (0, 10, 10) gives z (0, h, h). Keep y drops
  // the height, so (10, 10, 0) gives a level z of (1, 0, 0). Straight up leaves y parallel to the
  // aim, and the expected axes are the fallback for that. Front/back looks at the side alone: (3,
  // 3, 3) is ahead and changes nothing, (0, 0, -3) is behind and makes a half turn.
  const struct {
    const char* what;
    uint32_t mode;
    D3DXVECTOR3 at, target;
    D3DXVECTOR3 x, y, z;
  } cases[] = {
      {"aim keep y, ahead: unchanged", LookAtAimKeepY, {0, 0, 0}, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"aim keep y, to the right", LookAtAimKeepY, {0, 0, 0}, {10, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"aim keep y, up and ahead", LookAtAimKeepY, {0, 0, 0}, {0, 10, 10}, {1, 0, 0}, {0, h, -h}, {0, h, h}},
      {"aim keep y, straight up", LookAtAimKeepY, {0, 0, 0}, {0, 10, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"aim keep y, from elsewhere", LookAtAimKeepY, {5, 0, 5}, {5, 0, -5}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"keep y, up and right", LookAtKeepY, {0, 0, 0}, {10, 10, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {"keep x, up and ahead", LookAtKeepX, {0, 0, 0}, {0, 10, 10}, {1, 0, 0}, {0, h, -h}, {0, h, h}},
      {"keep x, behind: upside down", LookAtKeepX, {0, 0, 0}, {0, 0, -10}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
      {"keep x facing, behind: half turn", LookAtKeepXFacing, {0, 0, 0}, {0, 0, -10}, {-1, 0, 0}, {0, 1, 0},
       {0, 0, -1}},
      {"front/back, target in front", LookAtFrontBack, {0, 0, 0}, {3, 3, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"front/back, target behind", LookAtFrontBack, {0, 0, 0}, {0, 0, -3}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {"another even mode: z only", 2, {0, 0, 0}, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    // LookAt rewrites the local matrix, so each case starts from new frames. The target is given
    // in the reference's space, which equals the world's here because the reference is the
    // identity.
    auto reference = CreateFrame("reference", Identity());
    auto frame = CreateFrame("frame", Translation(c.at.x, c.at.y, c.at.z));
    reference->AddChild(frame);
    ASSERT_TRUE(frame->LookAt(reference.get(), c.target, c.mode)) << c.what;
    const D3DXMATRIX& world = *frame->GetWorldMatrix();
    EXPECT_TRUE(Near(Row(world, 0), c.x)) << c.what << ": x";
    EXPECT_TRUE(Near(Row(world, 1), c.y)) << c.what << ": y";
    EXPECT_TRUE(Near(Row(world, 2), c.z)) << c.what << ": z";
    EXPECT_TRUE(Near(Row(world, 3), c.at)) << c.what << ": the origin stays";
  }
}

TEST(FrameLookAt, KeepsTheReferencesAxesWhenItIsTurned) {
  // A reference turned a quarter about z: its y axis is the world's -x.
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, D3DXToRadian(90.0f));
  auto reference = CreateFrame("reference", turn);
  auto frame = CreateFrame("frame", Identity());
  // The frame is not a child of the reference, so the y of (-1, 0, 0) can come only from the
  // reference passed in. The turn about z leaves the target at the world's (0, 0, 10).
  ASSERT_TRUE(frame->LookAt(reference.get(), D3DXVECTOR3(0.0f, 0.0f, 10.0f), LookAtAimKeepY));
  EXPECT_TRUE(Near(Row(*frame->GetWorldMatrix(), 1), D3DXVECTOR3(-1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Near(Row(*frame->GetWorldMatrix(), 2), D3DXVECTOR3(0.0f, 0.0f, 1.0f)));
}

TEST(FrameLookAt, WithoutAReferenceTheWorldAxesAreKept) {
  auto frame = CreateFrame("frame", Translation(0.0f, 0.0f, 0.0f));
  for (uint32_t mode : {LookAtKeepX, LookAtKeepXFacing, LookAtKeepY, LookAtAimKeepY}) {
    // Undoes the turn of the previous mode. The direct write needs SetDirty, or the next LookAt
    // could start from the cached world matrix of the last round.
    frame->localMatrix = Identity();
    frame->SetDirty();
    ASSERT_TRUE(frame->LookAt(nullptr, D3DXVECTOR3(10.0f, 0.0f, 10.0f), mode)) << mode;
    const D3DXMATRIX& world = *frame->GetWorldMatrix();
    if (mode == LookAtKeepY || mode == LookAtAimKeepY) {
      const float h = std::sqrt(0.5f);
      EXPECT_TRUE(Near(Row(world, 1), D3DXVECTOR3(0.0f, 1.0f, 0.0f))) << mode;
      EXPECT_TRUE(Near(Row(world, 2), D3DXVECTOR3(h, 0.0f, h))) << mode;
    } else {
      // The keep-x modes ignore the target's x part. What is left, (0, 0, 10), lies ahead, so
      // neither a tilt nor the facing mode's half turn is called for.
      EXPECT_TRUE(Near(Row(world, 0), D3DXVECTOR3(1.0f, 0.0f, 0.0f))) << mode;
    }
  }
}

TEST(FrameLookAt, ATargetAtTheFrameFallsBackToTheWorldZ) {
  auto reference = CreateFrame("reference", Identity());
  auto frame = CreateFrame("frame", Identity());
  // Target and origin coincide, so there is no direction to take. LookAt then uses (0, 0, 1) and
  // succeeds, whereas SetDirection refuses a zero direction.
  ASSERT_TRUE(frame->LookAt(reference.get(), D3DXVECTOR3(0.0f, 0.0f, 0.0f), LookAtAimKeepY));
  EXPECT_TRUE(Near(frame->localMatrix, Identity()));
}

// Answers each request by calling a plain function with the frame number. Lambdas without captures
// convert to that pointer type, so a test can write its channels inline.
class FixedChannel : public IFrameTrackChannel {
 public:
  explicit FixedChannel(D3DXMATRIX (*make)(uint32_t)) : make(make) {}
  void GetMatrix(D3DXMATRIX& out, uint32_t frameNumber) const override { out = make(frameNumber); }

 private:
  D3DXMATRIX (*make)(uint32_t);
};

VTL::smart_ptr<IFrameTrackChannel> Channel(D3DXMATRIX (*make)(uint32_t)) {
  return VTL::smart_ptr<IFrameTrackChannel>(new FixedChannel(make));
}

TEST(FrameTracks, SelectedTrackPosesTheFrameUnderItsParent) {
  auto parent = CreateFrame("parent", Translation(0.0f, 10.0f, 0.0f));
  auto frame = CreateFrame("frame", RotationX(45.0f) * Translation(1.0f, 2.0f, 3.0f));
  parent->AddChild(frame);
  // Ten degrees per frame number, so animation frame 9 gives the quarter turn that the expected
  // matrices use.
  auto turnByFrame = [](uint32_t n) { return RotationY(10.0f * static_cast<float>(n)); };
  auto scale = [](uint32_t) {
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, 2.0f, 2.0f, 2.0f);
    return m;
  };
  auto move = [](uint32_t n) { return Translation(static_cast<float>(n), 0.0f, 0.0f); };
  frame->AddAnimationTrack(VTL::smart_ptr<CFrameAnimationTrack>(new CFrameAnimationTrack(Channel(turnByFrame), {}, {})));
  frame->AddAnimationTrack(
      VTL::smart_ptr<CFrameAnimationTrack>(new CFrameAnimationTrack(Channel(turnByFrame), Channel(scale), Channel(move))));
  ASSERT_EQ(frame->GetTrackCount(), 2u);
  // Two tracks make 0 and 1 the valid indices. The refused call must leave the selection at
  // NoFrameTrack.
  EXPECT_THROW(frame->SelectTrack(2), Common::CIndexOutOfBoundsException);
  EXPECT_EQ(frame->GetSelectedTrack(), NoFrameTrack);

  frame->SelectTrack(0);
  frame->SetAnimationFrame(9);
  // Without a translation channel the track replaces the frame's 45 degree turn but keeps its
  // position: (1, 2, 3) under the parent's (0, 10, 0) is (1, 12, 3).
  EXPECT_TRUE(Near(*frame->GetWorldMatrix(), RotationY(90.0f) * Translation(1.0f, 12.0f, 3.0f)))
      << "the track's turn, the frame's own position";

  frame->SelectTrack(1);
  EXPECT_TRUE(frame->IsDirty());
  D3DXMATRIX scaled;
  D3DXMatrixScaling(&scaled, 2.0f, 2.0f, 2.0f);
  // Animation frame 9 is still set from before, so the third channel gives (9, 0, 0) in place of
  // the frame's own position. The scale acts first and does not touch it; applied last, it would
  // make x 18.
  EXPECT_TRUE(Near(*frame->GetWorldMatrix(), scaled * RotationY(90.0f) * Translation(9.0f, 10.0f, 0.0f)))
      << "second channel first, translation channel last";

  // Playing tracks never wrote to localMatrix, so deselecting brings back the frame's own pose.
  frame->SelectTrack(NoFrameTrack);
  EXPECT_TRUE(Near(*frame->GetWorldMatrix(), frame->localMatrix * parent->localMatrix));
}

}  // namespace
