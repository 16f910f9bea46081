// The owner of the hit tables, the live hits and the registered hit targets;
// for now without any of them.
#pragma once

#include <cstdint>

class THitManager {
 public:
  THitManager();
  virtual ~THitManager() = default;

  // Removes the hit target filed under the character id.
  void RemoveTarget(uint32_t id);
  // Removes every live hit and every registered target.
  void Clear();
};

// The singleton, made on first use.
THitManager* GetHitManager();
void ReleaseHitManager();
