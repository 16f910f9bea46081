/*
 * Reads animation files into motions that hold one ready entry per frame, so that playing a frame
 * is a table lookup. Read walks the list of motions and turns the keys of each into pose indices
 * through the mesh's pose names; Motion::Init then spreads the keys over the frames between them.
 * Create wraps this and raises for a missing file or one past the frame limit.
 */
#include "dx/dx8_3d/vornMeshAnimation.h"

#include <cmath>
#include <map>
#include <string_view>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Utility/vornMtaInfo.h"

using namespace vornSDK::Common;
using vornSDK::Utility::MtaInfo;
using vornSDK::Utility::MtaStringRow;

namespace vornSDK::DX8 {

// An entry holds two poses and the blend between them. Pose A at frame 0 and pose B at frame 4
// give five entries: A to B at 0, 0.25, 0.5 and 0.75, then B alone. Without keys the motion gets a
// name but no frames, and the result is false.
bool CMeshAnimation::Motion::Init(const std::string& motionName, uint16_t lastFrame, uint32_t keyCount,
                                  const VTL::smart_ptr<MotionKey>& keys) {
  name = motionName;
  if (keyCount == 0) return false;
  if (keys.size() < keyCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  // One key makes one frame, wherever it stands (frame 0 included).
  if (keyCount == 1) {
    frames.reset(new MotionFrame[1]{{0.0f, keys[0].pose, keys[0].pose}}, true, 1, true);
    return true;
  }
  const MotionKey* key = keys.get();
  // The last key sizes the table; with the ascending order checked below, this keeps the writes
  // inside it.
  if (key[keyCount - 1].frame != lastFrame) VORN_THROW(CException, ErrorInquiryMessage);
  const uint32_t frameCount = static_cast<uint32_t>(lastFrame) + 1;
  MotionFrame* table = new MotionFrame[frameCount]();
  frames.reset(table, true, frameCount, true);

  // Frames before the first key hold its pose: a first key at frame 3 fills 0 to 2.
  for (uint32_t f = 0; f < key[0].frame; ++f) table[f] = {0.0f, key[0].pose, key[0].pose};
  const MotionKey* previous = &key[0];
  for (uint32_t k = 1; k < keyCount; ++k) {
    const MotionKey& current = key[k];
    // A second key at the same frame would make the span 0, so it is skipped and the earlier one
    // stays the start of the blend.
    if (current.frame == previous->frame) continue;
    if (current.frame < previous->frame) VORN_THROW(CException, ErrorInquiryMessage);
    const int64_t span = static_cast<int64_t>(current.frame) - previous->frame;
    const float step = 1.0f / static_cast<float>(span);
    float t = 0.0f;
    for (uint32_t f = previous->frame; f < current.frame; ++f) {
      table[f] = {t, previous->pose, current.pose};
      t = t + step;
    }
    previous = &current;
  }
  // Each span stops short of its closing key, whose frame opens the next span. The last key has no
  // next span, so its frame is written here.
  table[frameCount - 1] = {0.0f, key[keyCount - 1].pose, key[keyCount - 1].pose};
  return true;
}

const CMeshAnimation::MotionFrame& CMeshAnimation::Motion::GetFrame(uint32_t frame) const {
  if (frame >= frames.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  return frames.get()[frame];
}

VTL::smart_ptr<CMeshAnimation> CMeshAnimation::Create(const VTL::smart_ptr<IByteStream>& opened,
                                                      const std::string& fileName, const PoseNameTable& poses) {
  if (!opened) RaiseNotFound(fileName, __FILE__, __LINE__);
  VTL::smart_ptr<CMeshAnimation> animation(new CMeshAnimation(*opened, poses));
  // Read's exceptions meet the constructor's own catch clause, so the frame limit is recognised
  // here by its flag.
  if (animation->IsDamaged()) {
    const std::string text = MakeString("%s: damaged animation file: its motions decode to more than %lu frames",
                                        fileName.c_str(), static_cast<unsigned long>(FrameLimit));
    WriteLogLine(text);
    VORN_THROW(CException, text);
  }
  return animation;
}

VTL::smart_ptr<CMeshAnimation> CMeshAnimation::Create(Utility::CFileSystemManager& fileSystems,
                                                      const std::string& fileName, const PoseNameTable& poses) {
  return Create(fileSystems.OpenByName(fileName), fileName, poses);
}

CMeshAnimation::CMeshAnimation(IByteStream& stream, const PoseNameTable& poses) {
  try {
    Read(stream, poses);
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

const CMeshAnimation::Motion& CMeshAnimation::GetMotion(uint32_t motion) const {
  if (motion >= motions.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  return motions[motion];
}

void CMeshAnimation::Read(IByteStream& stream, const PoseNameTable& poses) {
  MtaInfo document(stream);
  if (!document.IsValid()) VORN_THROW(CException, "MtaInfo.IsValid()\r\naniファイルの読み込みに失敗");
  const VTL::smart_ptr<MtaStringRow> list = document.GetRow(stream, "AnimationList", "AnimationName");
  const MtaStringRow::KeyMap& names = list->GetKeys();
  // The highest number sets the count: numbers 0, 1 and 4 make five motions, with 2 and 3 empty.
  // An empty list still makes one motion.
  const uint32_t motionCount = names.empty() ? 1u : static_cast<uint32_t>(names.rbegin()->first) + 1;
  motions.resize(motionCount);

  // A name listed under several numbers shares the motion decoded for its
  // first number; each distinct motion's row is read once, and the frames it
  // will decode to are counted before its table is made.
  // Motion name (held by the list row) -> its first number.
  std::map<std::string_view, uint32_t> decoded;
  uint64_t decodedFrames = 0;
  for (uint32_t number = 0; number < motionCount; ++number) {
    const auto named = names.find(static_cast<uint16_t>(number));
    if (named == names.end()) {
      // A gap is filled so that numbers keep matching their index. Init's false is expected here,
      // and GetFrame raises for such a motion.
      motions[number].Init("empty", 0, 0, {});
      continue;
    }
    const std::string& motionName = named->second.value;
    if (const auto seen = decoded.find(motionName); seen != decoded.end()) {
      motions[number] = motions[seen->second];
      continue;
    }
    const VTL::smart_ptr<MtaStringRow> row = document.GetRow(stream, motionName, "AnimationKey");
    if (!row) VORN_THROW(CException, MakeString("%s の読み込みに失敗", motionName.c_str()));
    const MtaStringRow::KeyMap& keys = row->GetKeys();
    if (keys.empty()) VORN_THROW(CNullPointerException, "null");
    // Counts what Init will allocate: keys at 0, 10 and 30 make 31 frames, a single key at 500
    // makes 1.
    decodedFrames += keys.size() == 1 ? 1u : static_cast<uint32_t>(keys.rbegin()->first) + 1;
    if (decodedFrames > FrameLimit) {
      // Nothing half decoded is kept, and the flag is set before the throw so that Create can see
      // it.
      motions.clear();
      usedPoses.clear();
      damaged = true;
      VORN_THROW(CException, MakeString("damaged animation: its motions decode to more than %lu frames",
                                        static_cast<unsigned long>(FrameLimit)));
    }

    VTL::smart_ptr<MotionKey> table;
    table.reset(new MotionKey[keys.size()], true, keys.size(), true);
    uint32_t k = 0;
    for (const auto& [frame, key] : keys) {
      const auto pose = poses.find(key.value);
      // A pose the mesh does not have would be drawn from outside its poses.
      if (pose == poses.end()) {
        VORN_THROW(CException, MakeString("%s Pose:%s NotFound", motionName.c_str(), key.value.c_str()));
      }
      table[k++] = {frame, pose->second};
      usedPoses.insert(pose->second);
    }
    if (!motions[number].Init(motionName, keys.rbegin()->first, static_cast<uint32_t>(keys.size()), table)) {
      VORN_THROW(CException, MakeString("%s のInitializeに失敗", motionName.c_str()));
    }
    // Entered after Init has succeeded, so a later number with this name copies a finished motion.
    decoded.emplace(motionName, number);
  }
}

}  // namespace vornSDK::DX8
