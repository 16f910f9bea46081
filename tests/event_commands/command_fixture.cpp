/*
 * Builds the small world the event commands run in: three bare frames for scene, eye and target,
 * handed to the event manager, and map objects filed with it on request. The manager must exist
 * before the frames are handed over, so the base SetUp runs first, and the camera is let go before
 * the base TearDown. A test that needs no camera never makes one.
 */
#include "command_fixture.h"

#include "Camera/CurrentCamera.h"
#include "Map/TMapCollision.h"
#include "Map/TMapPart.h"
#include "support/d3dx_matrices.h"

using namespace vornSDK;

namespace command_test {

void CommandTest::SetUp() {
  EventTest::SetUp();
  scene = DX8::CreateFrame("Scene", vorn_test::Identity());
  eye = DX8::CreateFrame("Camera", vorn_test::Identity());
  target = DX8::CreateFrame("Target", vorn_test::Translation(0, 0, 5));
  GetEventManager()->SetScene(scene);
  GetEventManager()->SetCameraFrames(eye, target);
}

void CommandTest::TearDown() {
  ReleaseCurrentCamera();
  camera.reset();
  EventTest::TearDown();
}

TEventObject& CommandTest::Place(uint32_t number, bool withTrigger) {
  TMapEventRecord record;
  record.number = number;
  record.name = "object" + std::to_string(number);
  if (withTrigger) {
    record.triggerKind = 2;
    record.triggerRadius = 1;
  }
  smart_ptr<TEventObject> object(new TEventObject(record, nullptr));
  GetEventManager()->AddEventObject(object);
  return *object;
}

void CommandTest::Points(const std::map<uint32_t, std::pair<D3DXVECTOR3, D3DXVECTOR3>>& points) {
  std::map<uint32_t, TPlacementRecord> placements;
  for (const auto& [id, point] : points) placements[id] = TPlacementRecord{id, point.first, point.second};
  // The same frames are passed again, so a camera made earlier still looks through nodes the
  // manager knows.
  GetEventManager()->LoadMapEvents({}, placements, nullptr, scene, eye, target);
}

TCamera& CommandTest::Camera() {
  // The current camera may outlive a test's frames; its SDK camera lives on.
  static DX8::CCamera sdkCamera;
  // Later calls within a test return the same camera, so shakes set by a command can be read from
  // it.
  if (!camera) {
    const smart_ptr<TMapCollision> world(
        new TMapCollision(smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f));
    camera = smart_ptr<TCamera>(new TCamera(eye, target, &sdkCamera, TCamera::NearDistance, TCamera::FarDistance,
                                            TCamera::NearElevation, TCamera::FarElevation, world));
    SetCurrentCamera(camera);
  }
  return *camera;
}

}  // namespace command_test
