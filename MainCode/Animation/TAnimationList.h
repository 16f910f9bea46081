// The timed keys of every motion of one character model, read from its
// animation list file and shared by every character of the model. For now the
// list keeps the name under which it was opened and no keys.
#pragma once

#include <string>
#include <vector>

#include "VTL/smart_ptr.h"

class TCharacter;

// One timed key of a motion: acts when the character's body mesh shows one
// of the key's frames.
class TAniKey {
 public:
  virtual ~TAniKey() = default;
  virtual void Apply(TCharacter* character) = 0;
};

class TAnimationList {
 public:
  using KeyList = std::vector<vornSDK::VTL::smart_ptr<TAniKey>>;

  explicit TAnimationList(const std::string& name);
  virtual ~TAnimationList() = default;

  static vornSDK::VTL::smart_ptr<TAnimationList> Create(const std::string& name);

  // The name other tables know the model's motions by.
  std::string fileName;
  // Motion n's keys, in the order of the motion table's rows.
  std::vector<KeyList> motions;
};
