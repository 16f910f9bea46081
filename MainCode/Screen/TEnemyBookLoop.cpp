/*
 * Sets up the monster book's scene, camera and effects and runs its frame. Each Update reads the
 * input, calls the current state function through the state pointer and then advances messages,
 * interface, effects and model; Draw renders the 3D scene before the interface and the message
 * window. The states share three lists of moves: while one is pending they only step it, and they
 * act again once IsIdle holds. A state ends the book by setting leaving.
 */
#include "Screen/TEnemyBookLoop.h"

#include <d3dx8.h>

#include "AppFrame/vornGameLoopStack.h"
#include "Common/vornNotFound.h"
#include "Common/vornString.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TMessageWindow.h"
#include "Global/EnemyBookOpen.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/EnemyBookReadings.h"
#include "Sound/TSoundManager.h"
#include "Utility/vornFileSystemManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "effect/vornEffectManager.h"

using namespace vornSDK;
using namespace vornSDK::AppFrame;
using vornSDK::DX8::CD3D8;
using vornSDK::DX8::CFrame;

namespace {

constexpr float DegreesToRadians = 0.017453292f;


void PlaceAt(CFrame& frame, float x, float y, float z) {
  frame.localMatrix._41 = x;
  frame.localMatrix._42 = y;
  frame.localMatrix._43 = z;
  frame.SetDirty();
}

}  // namespace

TEnemyBookLoop::TEnemyBookLoop()
    : CGameLoop(40, true), ui(GetInterfaceManager()), book(GetEnemyBookManager()) {
  sceneFrame = DX8::CreateFrame("Scene", DX8::IdentityMatrix());
  cameraFrame = DX8::CreateFrame("Camera", DX8::IdentityMatrix());
  targetFrame = DX8::CreateFrame("Target", DX8::IdentityMatrix());
  PlaceAt(*cameraFrame, 0.226f, 1.697f, -6.186f);
  PlaceAt(*targetFrame, -0.836f, 0.885f, -1.933f);
  D3DXVECTOR3 target(0.0f, 0.0f, 0.0f);
  targetFrame->GetPositionRelativeTo(nullptr, target);
  // The camera is aimed before camera.Update, so the view is taken from the turned frame.
  cameraFrame->LookAt(sceneFrame.get(), target, DX8::LookAtAimKeepY);
  CD3D8& d3d = CD3D8::GetInstance();
  camera.SetPerspective(0.01f, 30.0f, 45.0f, static_cast<int32_t>(d3d.GetBackBufferWidth()),
                        static_cast<int32_t>(d3d.GetBackBufferHeight()));
  camera.Update(*cameraFrame);

  effectManager = VTL::smart_ptr<vornEffect::CEffectManager>(new vornEffect::CEffectManager);
  // The key factory is in place before Load reads the effect file.
  effectManager->SetKeyFactory(NewBookKeyFactory());
  const VTL::smart_ptr<Common::IByteStream> effects = ResourceFileSystems->OpenByName("effect.mta");
  if (!effects) Common::RaiseNotFound("effect.mta", Common::MountedArchives, __FILE__, __LINE__);
  effectManager->Load(*effects);

  // Set only after the effects have loaded: if the constructor throws, the destructor does not run
  // and nothing would take the flag back.
  SetEnemyBookOpen(true);
  SetUpdater(VTL::make_member_result_callback(this, &TEnemyBookLoop::Update));
  SetRenderer(VTL::make_member_callback(this, &TEnemyBookLoop::Draw));
}

TEnemyBookLoop::~TEnemyBookLoop() {
  SetEnemyBookOpen(false);
  windowMoves.clear();
  textMoves.clear();
  arrowMoves.clear();
  if (model) model->Detach();
  model.reset();
  if (effectManager) effectManager->Clear();
}

uint32_t TEnemyBookLoop::Update() {
  SharedInput->Update();
  SharedButtonTracker->Update();
  // The state called in this block may set leaving, so the next test is a separate if and not an
  // else: the clean-up then happens in the same update.
  if (!leaving) {
    FieldControlFlag = 0;
    ui->menuActive = true;
    ui->menuCursor.Update();
    for (size_t a = TInterfaceManager::LeftArrow; a <= TInterfaceManager::DownArrow; ++a) ui->arrowMarkers[a].Update();
    (this->*state)();
    if (model) model->Advance();
  }
  if (leaving) {
    // Gives control back to the field and undoes what the block above sets in each running update.
    FieldControlFlag = 1;
    ui->menuActive = false;
    ui->ClearLists();
    ReleaseBookModelCache();
  }
  GetMessageWindow()->RunCommands();
  ui->Update();
  effectManager->Update();
  if (model) {
    // The turn frame's whole local matrix is rewritten from turnAngle in every update, so the
    // angle is the only thing to change for turning the model.
    CFrame& turn = *model->TurnFrame();
    D3DXMatrixRotationY(&turn.localMatrix, turnAngle * DegreesToRadians);
    turn.SetDirty();
  }
  return leaving ? FrameRemoveSelf : FrameEndPass;
}

void TEnemyBookLoop::Draw() {
  CD3D8& d3d = CD3D8::GetInstance();
  if (!d3d.TestCooperativeLevel()) return;
  d3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  if (FAILED(d3d.device->BeginScene())) return;
  // The scene goes first, so that its models are queued when RenderAllModes draws the queues.
  sceneFrame->Draw(camera);
  DX8::RenderAllModes();
  if (interfaceFirst) {
    ui->Draw();
    GetMessageWindow()->Draw();
  } else {
    GetMessageWindow()->Draw();
    ui->Draw();
  }
  DX8::FlushSprites();
  d3d.device->EndScene();
  d3d.Present();
}

// True when all three lists report that they are finished. Each is stepped into its own variable
// first: in a single && expression an unfinished list would keep the ones after it from moving.
bool TEnemyBookLoop::UpdateMoves() {
  const bool windows = StepSpriteMoves(windowMoves);
  const bool texts = StepSpriteMoves(textMoves);
  const bool arrows = StepSpriteMoves(arrowMoves);
  return windows && texts && arrows;
}

// Pending message commands count as busy too, so the states wait for the message window as well as
// for the moves.
bool TEnemyBookLoop::IsIdle() const {
  return windowMoves.empty() && textMoves.empty() && arrowMoves.empty() && !GetMessageWindow()->HasCommands();
}

// Before the first defeat the row shows the number with question marks, such as 007 for 7, instead
// of the name.
void TEnemyBookLoop::AddRow(const std::string& list, const TEnemyBookEntry& entry) {
  TTextList& rows = *ui->GetTextList(list);
  const TBookMonsterFacts facts = BookMonsterFacts(*entry.GetMonster());
  TMenuText row;
  row.text = entry.GetDefeatCount() >= 1
                 ? Common::MakeString("%03d %- 16s", static_cast<int>(facts.bookNumber), facts.name.c_str())
                 : Common::MakeString("%03d ？？？？？？？？", static_cast<int>(facts.bookNumber));
  // The tag carries the monster's id; RefreshRows reads it to choose the model and the details.
  row.tag = facts.monsterId;
  rows.push_back(row);
}

// Although const, this refills the shared fetched entries, so a caller that still needs the old
// page must use it first. A result equal to FetchRows tells the callers that more entries follow
// the page.
uint32_t TEnemyBookLoop::Fetch(uint32_t offset) const {
  return book->GetEntries(fetched, category, offset, FetchRows);
}

// Does nothing without a model. Effects are finished first, while the model still exists, and the
// model is detached before its pointer is dropped.
void TEnemyBookLoop::ReleaseModel() {
  if (!model) return;
  effectManager->FinishAll();
  model->Detach();
  model.reset();
}

void TEnemyBookLoop::PlaySe(uint32_t id) const { GetSoundManager()->PlaySe(id, 0, false, true); }
