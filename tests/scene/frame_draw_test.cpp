// Frames holding meshes: what Draw queues into the render modes through one
// camera (culling by the camera's frustum, children before parents), and the
// mesh list's find and remove.
#include <gtest/gtest.h>

#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "mesh_fixture.h"
#include "scene_helpers.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace scene_test;

namespace {

class FrameDrawTest : public meshes_test::MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    mode = dynamic_cast<CRenderMode*>(FindRenderMode(GetDefaultRenderMode()));
    ASSERT_NE(mode, nullptr);
    // The render mode outlives a single test, so its records are emptied before each test as well
    // as after it.
    mode->ClearRecords();
    // The eye at (0, 0, -10) looking along +z, seeing 1 to 100 ahead.
    eye = CreateFrame("Camera", Translation(0.0f, 0.0f, -10.0f));
    camera.SetPerspective(1.0f, 100.0f, 45.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*eye));
    mesh = meshes_test::BuildMesh(meshes_test::TwoSubsetParts({0xFF00FF00}));
  }
  void TearDown() override {
    // Records hold plain pointers to the mesh and the camera, so they are cleared while the
    // fixture's objects still exist. The null check covers a SetUp that stopped early.
    if (mode != nullptr) mode->ClearRecords();
    MeshTest::TearDown();
  }

  CRenderMode* mode = nullptr;
  VTL::smart_ptr<CFrame> eye;
  CMesh8 mesh;
};

TEST_F(FrameDrawTest, MeshesOutsideTheViewAreNotQueued) {
  // With the eye at z = -10 the far plane lies at z = 90. The last case is at depth 20, where the
  // view is only about 8.28 high above its middle, so a height of 60 is well outside.
  const struct {
    const char* what;
    D3DXVECTOR3 at;
    bool queued;
  } cases[] = {
      {"ahead", {0, 0, 0}, true},
      {"far to the side", {1000, 0, 0}, false},
      {"behind the eye", {0, 0, -50}, false},
      {"beyond the far distance", {0, 0, 200}, false},
      {"just past the far distance, the sphere reaching back in", {-2.5f, -1, 89}, true},
      {"above the view", {0, 60, 10}, false},
  };
  for (const auto& c : cases) {
    auto frame = CreateFrame("frame", Translation(c.at.x, c.at.y, c.at.z));
    // AddMesh stores a copy and returns a reference to it, which lets the test tell the frame's
    // mesh from the fixture's.
    CMesh8& held = frame->AddMesh(mesh);
    frame->Draw(camera);
    const auto& records = mode->GetRecords();
    if (c.queued) {
      ASSERT_EQ(records.size(), 2u) << c.what << ": one record per subset";
      EXPECT_EQ(records[0].mesh, &held) << c.what << ": the frame's own copy is drawn";
      EXPECT_EQ(records[0].camera, &camera) << c.what;
      EXPECT_TRUE(Near(records[0].world, *frame->GetWorldMatrix())) << c.what;
    } else {
      EXPECT_TRUE(records.empty()) << c.what;
    }
    // The frame and its mesh die at the end of this round, so the records pointing to them have to
    // go first.
    mode->ClearRecords();
  }
}

TEST_F(FrameDrawTest, ChildrenAreQueuedBeforeTheirParentsInOrder) {
  auto root = CreateFrame("root", Identity());
  auto first = CreateFrame("first", Translation(-3.0f, 0.0f, 0.0f));
  auto second = CreateFrame("second", Translation(3.0f, 0.0f, 0.0f));
  auto grandchild = CreateFrame("grandchild", Translation(0.0f, 1.0f, 0.0f));
  root->AddChild(first);
  root->AddChild(second);
  first->AddChild(grandchild);
  CMesh8* rootMesh = &root->AddMesh(mesh);
  CMesh8* firstMesh = &first->AddMesh(mesh);
  CMesh8* secondMesh = &second->AddMesh(mesh);
  CMesh8* grandchildMesh = &grandchild->AddMesh(mesh);

  root->Draw(camera);
  std::vector<CMesh8*> order;
  for (const CRenderRecord& record : mode->GetRecords()) {
    // Each mesh queues one record per subset, so neighbours with the same mesh are folded into one
    // entry: eight records become four.
    if (order.empty() || order.back() != record.mesh) order.push_back(record.mesh);
  }
  EXPECT_EQ(order, (std::vector<CMesh8*>{grandchildMesh, firstMesh, secondMesh, rootMesh}));
  // The grandchild is drawn where the tree puts it.
  EXPECT_TRUE(Near(Row(mode->GetRecords()[0].world, 3), D3DXVECTOR3(-3.0f, 1.0f, 0.0f)));
}

TEST_F(FrameDrawTest, MeshListKeepsElementsFindsByNameAndRemoves) {
  auto root = CreateFrame("root", Identity());
  auto child = CreateFrame("child", Identity());
  root->AddChild(child);
  CMesh8 named = mesh;
  named.name = "body";
  CMesh8* first = &root->AddMesh(mesh);
  CMesh8* body = &child->AddMesh(named);
  // The pointers taken above must stay valid through these additions, since callers keep the
  // address that AddMesh returns.
  for (int i = 0; i < 20; ++i) root->AddMesh(mesh);  // growing never moves earlier elements
  EXPECT_EQ(&root->GetMeshes().front(), first);

  EXPECT_EQ(root->FindMesh("body", false), nullptr);
  EXPECT_EQ(root->FindMesh("body", true), body);
  // Both lists hold a mesh called "test" or "body", and the search looks at the frame's own list
  // first; without the flag it never reaches the child.
  EXPECT_EQ(root->FindMesh("test", true), first) << "this frame's list before the children";
  EXPECT_EQ(root->FindMesh("none", true), nullptr);

  CMesh8 stranger;
  // Removal goes by the address of the element in this frame's own list, and an unknown address
  // changes nothing and returns false.
  EXPECT_FALSE(root->RemoveMesh(&stranger));
  EXPECT_FALSE(root->RemoveMesh(body)) << "a child's mesh is not this frame's";
  EXPECT_TRUE(child->RemoveMesh(body));
  EXPECT_EQ(root->FindMesh("body", true), nullptr);
  // The first mesh plus the twenty added in the loop; the refused removals took none away.
  EXPECT_EQ(root->GetMeshes().size(), 21u);
}

}  // namespace
