// The timed keys of every motion of one character model, read once from its
// animation list file (an MTA document: table "AnimationList", row
// "AnimationName" naming the motions in order, and one table per motion name
// holding its key rows) and shared by every character of the model. Motion n
// is the n-th name of the list, the motion number the body mesh plays.
#pragma once

#include <string>
#include <vector>

#include "Animation/TAniKey.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}

class TAnimationList {
 public:
  using KeyList = std::vector<vornSDK::VTL::smart_ptr<TAniKey>>;

  TAnimationList() = default;
  // Reads the file through the file systems the meshes are read from (a
  // monster's list file is also its mesh's animation file).
  explicit TAnimationList(const std::string& name);
  // Reads it through the file systems given. A missing file raises, naming
  // it; a key row that cannot be read raises (CreateAniKey). A document
  // without the motion list, or whose list header is malformed, has no
  // motions; a motion whose table is missing has no keys (both logged).
  TAnimationList(const std::string& name, vornSDK::Utility::CFileSystemManager& fileSystems);
  virtual ~TAnimationList() = default;

  static vornSDK::VTL::smart_ptr<TAnimationList> Create(const std::string& name);
  // A list of no motions under the name, for characters whose motions fire no
  // keys (figures of tests and tools).
  static vornSDK::VTL::smart_ptr<TAnimationList> CreateEmpty(const std::string& name);

  // The name other tables know the model's motions by.
  std::string fileName;
  // Motion n's keys, in the order of the motion table's rows.
  std::vector<KeyList> motions;

 private:
  void Read(vornSDK::Utility::CFileSystemManager& fileSystems);
};
