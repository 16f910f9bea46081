// A set of sounds loaded together from a table file and played by id, with one
// rule for the sound that is already playing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"
#include "dx/dx8_sound/vornSound8.h"

namespace vornSDK::Sound {

class CSoundEffectBank {
 public:
  // Reads the table (rows of id and file name) and loads prefix + name (".wav"
  // appended when the name does not end in it) for every row. Never raises: a
  // missing or broken table, or a device that is not running, leaves the bank
  // empty; a row whose name is empty is skipped.
  CSoundEffectBank(const std::string& tableName, const std::string& prefix, bool intro, uint32_t staticLimit);
  virtual ~CSoundEffectBank();

  // Null when the id is not in the bank.
  CSound8* Find(uint32_t id);
  // Stops the current sound first when asked (or when it is this id), then
  // starts the sound from its beginning; false when the id is not in the bank.
  bool Play(uint32_t id, bool stopCurrent, bool rewindCurrent);
  // Hands every sound to the callback, in ascending id order.
  void ForEach(const VTL::smart_ptr<VTL::function_callback<void(CSound8*)>>& callback);

  bool IsLoaded() const { return loaded; }
  int32_t GetCurrent() const { return current; }
  size_t GetCount() const { return sounds.size(); }

 private:
  bool loaded = false;
  int32_t current = -1;
  std::map<uint32_t, VTL::synchronized_ptr<CSound8>> sounds;
};

}  // namespace vornSDK::Sound
