// Motions of a mesh with several vertex poses, read from an animation list
// (.ani) file: for every frame of every motion the two poses that make the
// shape and the share of the second one.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

// Pose name -> pose number, in the mesh file's order.
using PoseNameTable = std::map<std::string, uint32_t>;

class CMeshAnimation {
 public:
  // Pose A blended toward pose B by the share t (0 <= t < 1) of pose B.
  struct MotionFrame {
    float t;
    uint32_t poseA;
    uint32_t poseB;
  };

  // A key frame of a motion: frame number and the pose shown there.
  struct MotionKey {
    uint16_t frame;
    uint32_t pose;
  };

  class Motion {
   public:
    // Builds the frame table from `keyCount` keys in ascending frame order;
    // false (frames left as they were) without keys. `lastFrame` is the frame
    // of the last key.
    bool Init(const std::string& motionName, uint16_t lastFrame, uint32_t keyCount,
              const VTL::smart_ptr<MotionKey>& keys);

    const std::string& GetName() const { return name; }
    uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames.size()); }
    // Raises CIndexOutOfBoundsException past the last frame.
    const MotionFrame& GetFrame(uint32_t frame) const;

   private:
    std::string name;
    VTL::smart_ptr<MotionFrame> frames;
  };

  // The most frames that the motions of one animation decode to together
  // (each distinct motion once): hours of play at 40 frames a second, far
  // more than any model has, yet a few megabytes at most.
  static constexpr uint32_t FrameLimit = 1u << 20;

  // The animation of a stream that was opened by name: an empty stream writes
  // "NotFound <name>" to the log and raises CException with that text; so
  // does a damaged file (IsDamaged), with a text that names it. The device's
  // by-name loader hands its opened stream here.
  static VTL::smart_ptr<CMeshAnimation> Create(const VTL::smart_ptr<Common::IByteStream>& opened,
                                               const std::string& fileName, const PoseNameTable& poses);
  // The animation of the named file in the mounted file systems.
  static VTL::smart_ptr<CMeshAnimation> Create(Utility::CFileSystemManager& fileSystems, const std::string& fileName,
                                               const PoseNameTable& poses);

  // Reads the motions; never throws: a failure is logged and the motions
  // read before it are kept (later ones stay without name and frames).
  // Numbers that name one motion share its frames, decoded once. Motions that
  // would decode to more than FrameLimit frames make the file damaged: it
  // then keeps no motions at all.
  CMeshAnimation(Common::IByteStream& stream, const PoseNameTable& poses);
  CMeshAnimation(const CMeshAnimation&) = delete;
  CMeshAnimation& operator=(const CMeshAnimation&) = delete;

  uint32_t GetMotionCount() const { return static_cast<uint32_t>(motions.size()); }
  // Raises CIndexOutOfBoundsException for a number at or past the count.
  const Motion& GetMotion(uint32_t motion) const;
  // Every pose number that some key of some motion names, ascending.
  const std::set<uint32_t>& GetUsedPoses() const { return usedPoses; }
  bool IsDamaged() const { return damaged; }

 private:
  void Read(Common::IByteStream& stream, const PoseNameTable& poses);

  std::vector<Motion> motions;
  std::set<uint32_t> usedPoses;
  bool damaged = false;
};

}  // namespace vornSDK::DX8
