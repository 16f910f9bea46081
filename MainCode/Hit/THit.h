// One attack hit volume. For now only whether it was finished.
#pragma once

#include "Global/PartialNotice.h"

class THit {
 public:
  THit() { LogPartialOnce("THit", "no volume and no row: only whether it was finished"); }
  virtual ~THit() = default;
  THit(const THit&) = delete;
  THit& operator=(const THit&) = delete;

  // Marks the hit finished: the hit manager drops it on its next update.
  void Finish() { finished = true; }
  bool IsFinished() const { return finished; }

 private:
  bool finished = false;
};
