/*
 * Builds the bare characters, cloth, meshes and recording helpers that the character tests share,
 * and sets the process-wide state back around each test. Meshes and cloth are written to memory in
 * the game's file formats and read back through its own classes, so no files on disk are needed
 * for them. MakeCharacter joins these pieces into a frame tree below the caller's parent. The
 * trace state and the sphere battle method are then plugged into such a character to record calls
 * and to give chosen answers.
 */
#include "character_fixture.h"

#include "Char/ModelCache.h"
#include "Common/vornMemoryStream.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "GameSeams.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "HitEffect/TEffectTable.h"
#include "Input/TButtonTracker.h"
#include "Item/TItemManager.h"
#include "formats/ani_writer.h"
#include "formats/exm_writer.h"
#include "formats/field_table_writer.h"
#include "support/empty_field_tables.h"
#include "support/memory_stream.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

#include "Animation/TAnimationList.h"

namespace character_test {

using namespace vornSDK;
using namespace vornSDK::DX8;

// Pose P0 is keyed on frame 0 and P1 on the last frame, so a count of 5 puts P1 on frame 4 and a
// count of 1 puts both on frame 0. Counts start at 1, since 0 would wrap the last frame to 65535.
CMesh8 MotionMesh(const std::vector<uint16_t>& frameCounts) {
  std::vector<vorn_tools::AniMotion> motions;
  for (size_t i = 0; i < frameCounts.size(); ++i) {
    const uint16_t last = static_cast<uint16_t>(frameCounts[i] - 1);
    motions.push_back({static_cast<uint16_t>(i), "m" + std::to_string(i), {{0, "P0"}, {last, "P1"}}, {}});
  }
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(vorn_tools::WriteAni(motions));
  CMesh8 mesh;
  // The pose indices follow the order of the pose names in PartCloth, and the two must stay in
  // step.
  mesh.GetMeshData().animation = VTL::smart_ptr<CMeshAnimation>(new CMeshAnimation(stream, {{"P0", 0}, {"P1", 1}}));
  return mesh;
}

smart_ptr<CExtensionFrame> PartCloth() {
  vorn_tools::ExmFile file;
  file.poseNames = {"P0", "P1"};
  for (uint32_t id = 0; id < 8; ++id) file.frames.push_back({id, {{}, {}}});
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(vorn_tools::WriteExm(file));
  return smart_ptr<CExtensionFrame>(new CExtensionFrame(stream, nullptr, "exmdef"));
}

// The visual node hangs below the body, but the shadow is the body's sibling, so moving the body
// does not carry the shadow along.
smart_ptr<TCharacter> MakeCharacter(const smart_ptr<CFrame>& parent, const D3DXVECTOR3& position, float radius,
                                    uint8_t rank, const CMesh8* mainMesh, smart_ptr<CExtensionFrame> cloth,
                                    const std::string& animationList) {
  smart_ptr<CFrame> body = CreateFrame("body", vorn_test::Translation(position.x, position.y, position.z));
  smart_ptr<CFrame> visual = CreateFrame("visual", vorn_test::Identity());
  smart_ptr<CFrame> shadow = CreateFrame("shadow", vorn_test::Identity());
  body->AddChild(visual);
  parent->AddChild(body);
  parent->AddChild(shadow);
  // Tests must change motion and frame through the character's main mesh, which is the one held by
  // the visual node, not through the mesh they passed in.
  CMesh8* main = mainMesh != nullptr ? &visual->AddMesh(*mainMesh) : nullptr;
  if (cloth) cloth->AttachTo(*visual);
  smart_ptr<TCharacterModel> model(new TCharacterModel(body, visual, main, shadow, nullptr, cloth));
  smart_ptr<TCharacter> character(
      new TCharacter(body, model, radius, TAnimationList::CreateEmpty(animationList), cloth));
  character->SetBodyRank(rank);
  return character;
}

TTraceState::TTraceState(TCharacter* owner, std::string name, std::vector<std::string>& trace)
    : TCharState(owner), name(std::move(name)), trace(trace) {}

TTraceState::~TTraceState() { Note("~"); }

bool TTraceState::UpdateLogic() {
  Note("UpdateLogic");
  // Copied first: a hand-over may end this state's life only after it returns.
  const bool answer = logicAnswer;
  if (onLogic) {
    const std::function<void()> action = onLogic;
    action();
  }
  // Written without the state's name, this line lets a test see which calls happened inside the
  // logic step and which after it.
  trace.push_back("UpdateLogic returned");
  return answer;
}

bool TTraceState::UpdateMovement() {
  Note("UpdateMovement");
  return movementAnswer;
}

bool TTraceState::UpdateMotion() {
  Note("UpdateMotion");
  return motionAnswer;
}

TSphereBattleMethod::TSphereBattleMethod(TCharacter* owner, const std::vector<float>& heights, float radius)
    : TBattleMethod(owner), radius(radius) {
  for (float height : heights) offsets.emplace_back(0.0f, height, 0.0f);
}

void TSphereBattleMethod::GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* sphereRadius) {
  GetColCharInfo(static_cast<uint16_t>(index), centre, sphereRadius);
}

// The owner's position is read on every call, so the spheres follow the body. An index past the
// offsets throws std::out_of_range, after the query has been counted.
void TSphereBattleMethod::GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* sphereRadius) {
  ++sphereQueries;
  *centre = owner->GetPosition() + offsets.at(index);
  *sphereRadius = radius;
}

void ResetCharacterWorld() {
  InstallGameSeams();
  // The field manager reads its five tables when it is made: empty ones.
  vorn_test::InstallEmptyFieldTables();
  TCharacter::ResetIdCounter();
  ReleaseModelCache();
  ReleaseEventManager();
  ReleaseFieldManager();
  InstallEmptyItemManager();
  ClearBodies();
  SetEffectTable(VTL::smart_ptr<TEffectTable>(new TEffectTable));
  // The hero's states read the pad through the shared tracker: nothing held.
  SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  // The tracker is given a raw pointer to the input, so the input must be created first.
  SharedButtonTracker = VTL::smart_ptr<TButtonTracker>(new TButtonTracker(SharedInput.get()));
  FieldStopFlag = 0;
  RealShadow = 0;
}

void CharacterTest::SetUp() {
  ResetCharacterWorld();
  scene = CreateFrame("Scene", vorn_test::Identity());
}

// Members of a derived fixture, such as a hero, are destroyed after this has run.
void CharacterTest::TearDown() {
  scene.reset();
  ResetCharacterWorld();
}

}  // namespace character_test
