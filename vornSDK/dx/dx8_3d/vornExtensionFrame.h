// Frames of a model that its own skeleton does not move (cloth and the like),
// posed from a small table of stored poses: one frame per record of an
// extension-frame file (.exm), hung under a frame of the model, and on every
// animation step set by blending two stored poses as the mesh animation's
// current frame says.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMeshAnimation.h"

namespace vornSDK::DX8 {

// One stored pose as the file holds it (28 bytes).
struct ExtensionFramePose {
  D3DXVECTOR3 position;
  D3DXQUATERNION rotation;
};
static_assert(sizeof(ExtensionFramePose) == 28);

class CExtensionFrame {
 public:
  // Opens the file through the device's file access; a missing file writes
  // "NotFound <name>" to the log and raises CException with that text.
  static VTL::smart_ptr<CExtensionFrame> Load(const std::string& fileName, CFrame* parent,
                                              const std::string& framePrefix);

  // Reads the file and makes frames named prefix + record position, hung under
  // the parent when one is given. A file that ends early raises
  // CRuntimeException (nothing is made); a pose count of 0 with a frame record
  // raises CNullPointerException.
  CExtensionFrame(Common::IByteStream& stream, CFrame* parent, const std::string& framePrefix);
  // Takes every frame off its parent.
  ~CExtensionFrame();
  CExtensionFrame(const CExtensionFrame&) = delete;
  CExtensionFrame& operator=(const CExtensionFrame&) = delete;

  // Shares the poses; new frames of the same names, attached to nothing.
  VTL::smart_ptr<CExtensionFrame> Clone() const;
  // Hangs every frame (in id order) under the parent, off any earlier one.
  void AttachTo(CFrame& parent);
  void Detach();

  // Poses every frame from the key of that frame of the motion. Motion and
  // frame numbers out of range raise CIndexOutOfBoundsException, as do pose
  // numbers at or past the pose count.
  void SetAnimationFrame(const CMeshAnimation& animation, uint32_t motion, uint32_t frame);

  // Unknown ids and pose numbers at or past the pose count raise
  // CIndexOutOfBoundsException.
  const ExtensionFramePose& GetPose(uint32_t frameId, uint32_t pose) const;
  // Rotation, then translation, of pose a blended toward pose b by t
  // (shortest-arc slerp); pose a exactly when a equals b.
  D3DXMATRIX GetPoseMatrix(uint32_t frameId, uint32_t a, uint32_t b, float t) const;

  uint32_t GetPoseCount() const { return poseCount; }
  uint32_t GetSecondValue() const { return secondValue; }
  const std::map<std::string, uint32_t>& GetPoseNames() const { return poseNames; }
  const std::map<uint32_t, VTL::smart_ptr<CFrame>>& GetFrames() const { return frames; }
  // Null for an unknown id.
  CFrame* GetFrame(uint32_t frameId) const;

 private:
  CExtensionFrame() = default;

  uint32_t poseCount = 0;
  uint32_t secondValue = 0;
  std::map<std::string, uint32_t> poseNames;
  std::map<uint32_t, VTL::smart_ptr<ExtensionFramePose>> poses;
  std::map<uint32_t, VTL::smart_ptr<CFrame>> frames;
};

}  // namespace vornSDK::DX8
