/*
 * Keeps the render modes by id and the names that lead to those ids, and draws the records queued
 * in each mode under that mode's device states. Registering a mode records its states into a
 * Direct3D state block, which Render applies before drawing. A device service creates and removes
 * the modes with the device and renews the state blocks when the device is lost and reset. The
 * registry is shared by all functions here and owns the modes.
 */
#include "dx/dx8_3d/vornRenderMode.h"

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3D8Services.h"

namespace vornSDK::DX8 {

namespace {

// Both maps are ordered, and the order of the ids is also the order in which RenderAllModes draws.
// A name is not checked against the modes, so it may be registered before its id.
struct Registry {
  std::map<uint16_t, VTL::smart_ptr<CRenderModeBase>> modes;
  std::map<std::string, uint16_t> names;
};

// Built on first use, so it can be reached from initialisers that run before main.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// May be null while there is no device, so CaptureStateBlock, ReleaseStateBlock and ApplyState
// test it.
IDirect3DDevice8* Device() { return CD3D8::GetInstance().device.get(); }

struct BuiltInMode {
  uint16_t id;
  bool opaqueOrder;
  DWORD depthTest, depthWrite, alphaBlend, cullMode, fog, sourceBlend, destinationBlend;
};

// The blend factors give source * alpha + target * (1 - alpha) for the alpha rows, target * source
// for RenderModeMul and source + target for the two add rows. The rows with opaqueOrder set are
// the ones without blending. RenderModeHide has no row because it is registered as a plain base
// object.
constexpr BuiltInMode BuiltInModes[] = {
    {RenderModeZDisOpaque, true, 0, 0, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {RenderModeOpaque, true, 1, 1, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {RenderModeOpaqueNotCull, true, 1, 1, 0, D3DCULL_NONE, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {RenderModeAlpha, false, 1, 1, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {RenderModeAlphaNotCull, false, 1, 1, 1, D3DCULL_NONE, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {RenderModeZWNAlpha, false, 1, 0, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {RenderModeZWNAlphaNotCull, false, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {RenderModeMul, false, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {RenderModeAdd, false, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
    {RenderModeZDisAdd, false, 0, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
};

struct BuiltInName {
  const char* name;
  uint16_t id;
};

// Several names may lead to one id. Some contain others, as "ZDISADD" does "ADD", which a search
// for names inside a longer text has to allow for.
constexpr BuiltInName BuiltInNames[] = {
    {"HIDE", RenderModeHide},
    {"ZDISOPAQUE", RenderModeZDisOpaque},
    {"OPAQUE", RenderModeOpaque},
    {"OPAQUENOTCULL", RenderModeOpaqueNotCull},
    {"ALPHA", RenderModeAlpha},
    {"ALPHANOTCULL", RenderModeAlphaNotCull},
    {"ZWNALPHA", RenderModeZWNAlpha},
    {"ZWNALPHANOTCULL", RenderModeZWNAlphaNotCull},
    {"MUL", RenderModeMul},
    {"ADD", RenderModeAdd},
    {"ZDISADD", RenderModeZDisAdd},
    {"REND00", RenderModeHide},
    {"REND01", RenderModeZDisOpaque},
    {"REND02", RenderModeOpaque},
    {"REND03", RenderModeOpaqueNotCull},
    {"REND04", RenderModeAlpha},
    {"REND05", RenderModeAlphaNotCull},
    {"REND06", RenderModeZWNAlpha},
    {"REND07", RenderModeZWNAlphaNotCull},
    {"REND08", RenderModeMul},
    {"REND09", RenderModeAdd},
    {"REND10", RenderModeZDisAdd},
    {"DEFAULT", RenderModeAlpha},
};

// State blocks belong to the device and do not outlast a reset, so they are dropped on loss and
// recorded anew afterwards, while the modes themselves stay registered.
class RenderModeService : public IDeviceService {
 public:
  void Initialize() override { InitializeRenderModes(); }
  void Release() override { TerminateRenderModes(); }
  void OnLostDevice() override { ReleaseRenderStateBlocks(); }
  void OnResetDevice() override { RestoreRenderStateBlocks(); }
};

// The device has the render modes from the start of the program.
[[maybe_unused]] const bool serviceInstalled = (InstallRenderModeService(), true);

}  // namespace

// ---- CRenderModeBase ------------------------------------------------------------

void CRenderModeBase::AddRecord(const CCamera*, const D3DXMATRIX*, uint32_t, CMesh8*) {}

// The records are cleared even when the state could not be applied; otherwise they would pile up
// and be drawn in a later pass.
void CRenderModeBase::Render() {
  if (ApplyState()) DrawRecords();
  ClearRecords();
}

// The base class accepts records, drops them and draws nothing, which is what makes it usable for
// RenderModeHide.
bool CRenderModeBase::ApplyState() { return true; }
void CRenderModeBase::ClearRecords() {}
void CRenderModeBase::DrawRecords() {}
void CRenderModeBase::RecordStates() {}

void CRenderModeBase::CaptureStateBlock() {
  // Deleting the former block first lets this be called repeatedly without leaking tokens. If a
  // later step fails, the mode is left without a block.
  ReleaseStateBlock();
  IDirect3DDevice8* device = Device();
  if (device == nullptr || FAILED(device->BeginStateBlock())) return;
  // Between begin and end the device records state changes instead of carrying them out. The
  // mode's own values come after the reset, so they win where both set the same state.
  CD3D8::GetInstance().ResetRenderStates(true);
  RecordStates();
  DWORD token = NoStateBlock;
  if (SUCCEEDED(device->EndStateBlock(&token))) stateBlock = token;
}

void CRenderModeBase::ReleaseStateBlock() {
  if (stateBlock == NoStateBlock) return;
  if (IDirect3DDevice8* device = Device()) device->DeleteStateBlock(stateBlock);
  stateBlock = NoStateBlock;
}

// ---- CRenderMode ----------------------------------------------------------------

CRenderMode::CRenderMode(bool opaqueOrder, DWORD depthTest, DWORD depthWrite, DWORD alphaBlend, DWORD cullMode,
                         DWORD fog, DWORD sourceBlend, DWORD destinationBlend)
    : opaqueOrder(opaqueOrder),
      depthTest(depthTest),
      depthWrite(depthWrite),
      alphaBlend(alphaBlend),
      cullMode(cullMode),
      fog(fog),
      sourceBlend(sourceBlend),
      destinationBlend(destinationBlend) {}

// The caller owns the new mode until it hands it to RegisterRenderMode.
CRenderMode* CRenderMode::Create(bool opaqueOrder, DWORD depthTest, DWORD depthWrite, DWORD alphaBlend,
                                 DWORD cullMode, DWORD fog, DWORD sourceBlend, DWORD destinationBlend) {
  return new CRenderMode(opaqueOrder, depthTest, depthWrite, alphaBlend, cullMode, fog, sourceBlend,
                         destinationBlend);
}

CRenderMode::~CRenderMode() = default;

bool CRenderMode::ApplyState() {
  // With nothing queued the device is left alone. Without a state block the mode is not drawn, as
  // its records would appear under the states of whichever mode came before.
  if (records.empty() || stateBlock == NoStateBlock) return false;
  IDirect3DDevice8* device = Device();
  if (device == nullptr || FAILED(device->ApplyStateBlock(stateBlock))) return false;
  // Fog is applied after the block, and its result decides whether the records are drawn.
  return CD3D8::GetInstance().ApplyFog(fog != 0);
}

void CRenderMode::RecordStates() {
  // Not tested for null: CaptureStateBlock has done so before it calls this.
  IDirect3DDevice8* device = Device();
  device->SetRenderState(D3DRS_ZENABLE, depthTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, alphaBlend);
  device->SetRenderState(D3DRS_CULLMODE, cullMode);
  device->SetRenderState(D3DRS_FOGENABLE, fog);
  device->SetRenderState(D3DRS_SRCBLEND, sourceBlend);
  device->SetRenderState(D3DRS_DESTBLEND, destinationBlend);
}

// ---- registry -------------------------------------------------------------------

bool RegisterRenderMode(uint16_t id, CRenderModeBase* mode) {
  if (mode == nullptr) return false;
  // Ownership passes here, before the insert, so a caller must not use or delete the mode after a
  // refusal for a taken id. The first registration of an id stays.
  VTL::smart_ptr<CRenderModeBase> holder(mode);
  auto [entry, inserted] = TheRegistry().modes.emplace(id, holder);
  if (!inserted) return false;  // the holder deletes the newcomer
  // Without a device this records nothing and the mode is still registered;
  // RestoreRenderStateBlocks can fill in the block later. True therefore does not promise a state
  // block.
  entry->second->CaptureStateBlock();
  return true;
}

CRenderModeBase* FindRenderMode(uint16_t id) {
  const auto& modes = TheRegistry().modes;
  auto found = modes.find(id);
  // The registry keeps ownership, so the pointer must not be deleted by the caller.
  return found != modes.end() ? found->second.get() : nullptr;
}

bool RegisterRenderModeName(const std::string& name, uint16_t id) {
  // A name already present keeps its id, and the result is false.
  return TheRegistry().names.emplace(name, id).second;
}

const std::map<std::string, uint16_t>& GetRenderModeNames() { return TheRegistry().names; }

uint16_t GetDefaultRenderMode() {
  const auto& names = TheRegistry().names;
  auto found = names.find("DEFAULT");
  // Zero is the answer while the names are not registered, before initialisation or after
  // termination.
  return found != names.end() ? found->second : 0;
}

std::vector<uint16_t> GetRenderModeIds() {
  std::vector<uint16_t> ids;
  for (const auto& entry : TheRegistry().modes) ids.push_back(entry.first);
  return ids;
}

void RenderAllModes() {
  // Ascending ids, so a mode with a higher id is drawn over those with lower ones.
  for (auto& entry : TheRegistry().modes) entry.second->Render();
}

void RegisterBuiltInRenderModes() {
  for (const BuiltInMode& m : BuiltInModes) {
    RegisterRenderMode(m.id, CRenderMode::Create(m.opaqueOrder, m.depthTest, m.depthWrite, m.alphaBlend, m.cullMode,
                                                 m.fog, m.sourceBlend, m.destinationBlend));
  }
  // Gives hidden subsets a real mode to queue into, so that looking up the id does not yield null.
  RegisterRenderMode(RenderModeHide, new CRenderModeBase);
  for (const BuiltInName& n : BuiltInNames) RegisterRenderModeName(n.name, n.id);
}

void InitializeRenderModes() {
  // Registration does not replace existing entries, so old modes have to go first. This also
  // removes modes and names that were added besides the built-in ones.
  if (!TheRegistry().modes.empty()) TerminateRenderModes();
  RegisterBuiltInRenderModes();
}

void TerminateRenderModes() {
  // Comes first because the tokens are held by the modes, which the clearing below lets go.
  ReleaseRenderStateBlocks();
  TheRegistry().names.clear();
  TheRegistry().modes.clear();
}

void ReleaseRenderStateBlocks() {
  for (auto& entry : TheRegistry().modes) entry.second->ReleaseStateBlock();
}

void RestoreRenderStateBlocks() {
  // Also serves modes registered while there was no device.
  for (auto& entry : TheRegistry().modes) entry.second->CaptureStateBlock();
}

void InstallRenderModeService() {
  // Runs through serviceInstalled during static initialisation, so it must not count on a device
  // being there.
  SetDeviceService(DeviceService::RenderModes, VTL::smart_ptr<IDeviceService>(new RenderModeService));
}

}  // namespace vornSDK::DX8
