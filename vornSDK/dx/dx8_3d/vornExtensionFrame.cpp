/*
 * Loads a table of stored poses per frame id from a byte stream and turns pairs of them into local
 * matrices for scene frames. The poses and frames maps are filled together under the same ids, so
 * an id found in one is also in the other. SetAnimationFrame takes two pose numbers and a weight
 * from the mesh animation and has GetPoseMatrix blend them for each frame. Clones share the pose
 * arrays but own their frames, which can therefore hang under another parent.
 */
#include "dx/dx8_3d/vornExtensionFrame.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3D8.h"

using namespace vornSDK::Common;

namespace vornSDK::DX8 {

namespace {

constexpr uint32_t MaxPoseNameLength = 255;

[[noreturn]] void ThrowShort() {
  VORN_THROW(CRuntimeException, "CExtensionFrame: the extension-frame file ends early or is damaged");
}

// Assembles the value from little-endian bytes whatever the host's byte order: 10 01 00 00 in hex
// gives 0x110, or 272.
uint32_t ReadU32(IByteStream& stream) {
  uint8_t raw[4];
  if (!stream.Read(raw, sizeof raw)) ThrowShort();
  return static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 | static_cast<uint32_t>(raw[2]) << 16 |
         static_cast<uint32_t>(raw[3]) << 24;
}


}  // namespace

VTL::smart_ptr<CExtensionFrame> CExtensionFrame::Load(const std::string& fileName, CFrame* parent,
                                                      const std::string& framePrefix) {
  const VTL::smart_ptr<IByteStream> stream = CD3D8::GetInstance().OpenFile(fileName);
  if (!stream) RaiseNotFound(fileName, __FILE__, __LINE__);
  return VTL::smart_ptr<CExtensionFrame>(new CExtensionFrame(*stream, parent, framePrefix));
}

CExtensionFrame::CExtensionFrame(IByteStream& stream, CFrame* parent, const std::string& framePrefix) {
  // The value is not used, but its four bytes must be consumed for the pose count to be read from
  // the right place.
  ReadU32(stream);
  poseCount = ReadU32(stream);
  for (uint32_t n = 0; n < poseCount; ++n) {
    std::string name;
    if (!stream.ReadString32(name, MaxPoseNameLength)) ThrowShort();
    // The number is the name's position in the file; when a name repeats, the later position wins.
    poseNames[name] = n;
  }
  secondValue = ReadU32(stream);
  const uint32_t frameCount = ReadU32(stream);
  // Widened before multiplying, since a damaged pose count times 28 could overflow 32 bits. Three
  // poses make 84 bytes.
  const uint64_t recordBytes = static_cast<uint64_t>(poseCount) * sizeof(ExtensionFramePose);
  for (uint32_t i = 0; i < frameCount; ++i) {
    const uint32_t id = ReadU32(stream);
    // Checked inside the loop, so a file with neither poses nor frame records still loads.
    if (poseCount == 0) VORN_THROW(CNullPointerException, "null");
    // Never size the array by a count the stream cannot hold.
    if (recordBytes > stream.GetRemaining()) ThrowShort();
    VTL::smart_ptr<ExtensionFramePose> array;
    array.reset(new ExtensionFramePose[poseCount], true, poseCount, true);
    if (!stream.Read(array.get(), static_cast<uint32_t>(recordBytes))) ThrowShort();
    poses[id] = array;
    // The name carries the record position i, while the maps use the id from the file. A repeated
    // id replaces both the earlier poses and the earlier frame.
    frames[id] = CreateFrame(MakeString("%s%lu", framePrefix.c_str(), static_cast<unsigned long>(i)),
                             IdentityMatrix());
  }
  // Done last: if reading throws, the destructor does not run, and the parent must not be left
  // holding some of the frames.
  if (parent != nullptr) AttachTo(*parent);
}

CExtensionFrame::~CExtensionFrame() { Detach(); }

VTL::smart_ptr<CExtensionFrame> CExtensionFrame::Clone() const {
  VTL::smart_ptr<CExtensionFrame> copy(new CExtensionFrame);
  copy->poseCount = poseCount;
  copy->secondValue = secondValue;
  copy->poseNames = poseNames;
  copy->poses = poses;
  // The new frames start at identity, not at the source's current pose, until SetAnimationFrame is
  // called on the clone.
  for (const auto& [id, frame] : frames) copy->frames[id] = CreateFrame(frame->GetName(), IdentityMatrix());
  return copy;
}

void CExtensionFrame::AttachTo(CFrame& parent) {
  for (const auto& [id, frame] : frames) parent.AddChild(frame);
}

void CExtensionFrame::Detach() {
  for (const auto& [id, frame] : frames) {
    // The frames map still holds the frame after its removal, so it can be attached again.
    if (CFrame* parent = frame->GetParent()) parent->RemoveChild(frame.get());
  }
}

void CExtensionFrame::SetAnimationFrame(const CMeshAnimation& animation, uint32_t motion, uint32_t frame) {
  const CMeshAnimation::MotionFrame& key = animation.GetMotion(motion).GetFrame(frame);
  for (const auto& [id, held] : frames) {
    // The id is present in poses too, so only a pose number out of range can throw here; frames
    // handled before it keep their new matrix.
    held->localMatrix = GetPoseMatrix(id, key.poseA, key.poseB, key.t);
    held->SetDirty();
  }
}

const ExtensionFramePose& CExtensionFrame::GetPose(uint32_t frameId, uint32_t pose) const {
  const auto found = poses.find(frameId);
  // Every pose array has poseCount entries, so one limit serves all ids.
  if (found == poses.end() || pose >= poseCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  return found->second[pose];
}

D3DXMATRIX CExtensionFrame::GetPoseMatrix(uint32_t frameId, uint32_t a, uint32_t b, float t) const {
  const ExtensionFramePose& first = GetPose(frameId, a);
  D3DXVECTOR3 position = first.position;
  D3DXQUATERNION rotation = first.rotation;
  // With equal numbers t is ignored. Otherwise x from 0 to 10 at t = 0.25 becomes 2.5.
  if (a != b) {
    const ExtensionFramePose& second = GetPose(frameId, b);
    position.x = first.position.x + (second.position.x - first.position.x) * t;
    position.y = first.position.y + (second.position.y - first.position.y) * t;
    position.z = first.position.z + (second.position.z - first.position.z) * t;
    D3DXQuaternionSlerp(&rotation, &first.rotation, &second.rotation, t);
  }
  D3DXMATRIX turn;
  D3DXMATRIX move;
  D3DXMATRIX out;
  D3DXMatrixRotationQuaternion(&turn, &rotation);
  D3DXMatrixTranslation(&move, position.x, position.y, position.z);
  // D3DX multiplies row vectors from the left, so turn acts first; the other order would rotate
  // the translation as well.
  D3DXMatrixMultiply(&out, &turn, &move);
  return out;
}

CFrame* CExtensionFrame::GetFrame(uint32_t frameId) const {
  const auto found = frames.find(frameId);
  return found != frames.end() ? found->second.get() : nullptr;
}

}  // namespace vornSDK::DX8
