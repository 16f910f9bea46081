// Render modes: the render states a group of mesh subsets is drawn under,
// recorded once into a state block, with the queue of draw records collected
// during a frame. The registry keeps them by id and draws them once a frame in
// ascending id order, so the id is also the drawing order of whole groups:
// opaque (1100-1300), blended (2000-2300), multiplying (3000), additive
// (4000, 4100). Main thread only, like the device; the registry takes no lock.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dx/dx8_3d/vornRenderRecord.h"

namespace vornSDK::DX8 {

inline constexpr uint16_t RenderModeHide = 0;
inline constexpr uint16_t RenderModeZDisOpaque = 1100;
inline constexpr uint16_t RenderModeOpaque = 1200;
inline constexpr uint16_t RenderModeOpaqueNotCull = 1300;
inline constexpr uint16_t RenderModeAlpha = 2000;
inline constexpr uint16_t RenderModeAlphaNotCull = 2100;
inline constexpr uint16_t RenderModeZWNAlpha = 2200;
inline constexpr uint16_t RenderModeZWNAlphaNotCull = 2300;
inline constexpr uint16_t RenderModeMul = 3000;
inline constexpr uint16_t RenderModeAdd = 4000;
inline constexpr uint16_t RenderModeZDisAdd = 4100;

// The base of every render mode. Its records are dropped and it draws nothing
// (mode 0, "HIDE").
class CRenderModeBase {
 public:
  CRenderModeBase() = default;
  CRenderModeBase(const CRenderModeBase&) = delete;
  CRenderModeBase& operator=(const CRenderModeBase&) = delete;
  // Leaves the state block to ReleaseStateBlock.
  virtual ~CRenderModeBase() = default;

  virtual void AddRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh);
  // Applies the states and, when that succeeds, draws the records; the frame's
  // records are dropped either way, so none outlives the objects it points to.
  void Render();
  virtual bool ApplyState();
  virtual void ClearRecords();
  virtual void DrawRecords();
  // Sets the mode's own states on the device while its block is recorded.
  virtual void RecordStates();

  // Records the device's default states overlaid with RecordStates into a new
  // state block; without a device, or when recording cannot begin, the mode
  // keeps none.
  void CaptureStateBlock();
  void ReleaseStateBlock();
  DWORD GetStateBlock() const { return stateBlock; }

 protected:
  DWORD stateBlock = 0xFFFFFFFF;
};

class CRenderMode : public CRenderModeBase {
 public:
  CRenderMode(bool opaqueOrder, DWORD depthTest, DWORD depthWrite, DWORD alphaBlend, DWORD cullMode, DWORD fog,
              DWORD sourceBlend, DWORD destinationBlend);
  // A new mode with no state block and no records; the caller owns it until it
  // registers it.
  static CRenderMode* Create(bool opaqueOrder, DWORD depthTest, DWORD depthWrite, DWORD alphaBlend, DWORD cullMode,
                             DWORD fog, DWORD sourceBlend, DWORD destinationBlend);
  ~CRenderMode() override;

  void AddRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh) override;
  // False, changing nothing, without records or without a state block;
  // otherwise the state block and the device-wide fog (off unless the mode
  // allows fog).
  bool ApplyState() override;
  void ClearRecords() override;
  // Sorts the records and draws each through its mesh's draw pass.
  void DrawRecords() override;
  void RecordStates() override;

  bool IsOpaqueOrder() const { return opaqueOrder; }
  DWORD GetDepthTest() const { return depthTest; }
  DWORD GetDepthWrite() const { return depthWrite; }
  DWORD GetAlphaBlend() const { return alphaBlend; }
  DWORD GetCullMode() const { return cullMode; }
  DWORD GetFog() const { return fog; }
  DWORD GetSourceBlend() const { return sourceBlend; }
  DWORD GetDestinationBlend() const { return destinationBlend; }
  const std::vector<CRenderRecord>& GetRecords() const { return records; }

 protected:
  bool opaqueOrder;
  DWORD depthTest;
  DWORD depthWrite;
  DWORD alphaBlend;
  DWORD cullMode;
  DWORD fog;
  DWORD sourceBlend;
  DWORD destinationBlend;
  std::vector<CRenderRecord> records;  // in the order added; storage kept between frames
};

// The registry takes ownership of the mode. An id already registered keeps its
// mode, the new one is deleted and the answer is false (also for a null mode).
bool RegisterRenderMode(uint16_t id, CRenderModeBase* mode);
// Null for an id that is not registered.
CRenderModeBase* FindRenderMode(uint16_t id);
// False, and the table unchanged, when the name is already entered.
bool RegisterRenderModeName(const std::string& name, uint16_t id);
const std::map<std::string, uint16_t>& GetRenderModeNames();
// The id under "DEFAULT"; 0 when that name is not entered.
uint16_t GetDefaultRenderMode();
// The registered ids in ascending order.
std::vector<uint16_t> GetRenderModeIds();

// Render of every registered mode in ascending id order.
void RenderAllModes();
// The eleven built-in modes and their 23 names.
void RegisterBuiltInRenderModes();
// Empties the registry first when it holds any mode.
void InitializeRenderModes();
void TerminateRenderModes();
// Around a device reset, in id order.
void ReleaseRenderStateBlocks();
void RestoreRenderStateBlocks();

// Plugs the render modes into the device (DeviceService::RenderModes):
// initialised and terminated with it, state blocks dropped before a reset and
// recorded again after it. The device has it from the start; tests that clear
// the device services install it again with this.
void InstallRenderModeService();

}  // namespace vornSDK::DX8
