// One attack hit volume. For now only whether it was finished.
#pragma once

class THit {
 public:
  THit() = default;
  virtual ~THit() = default;
  THit(const THit&) = delete;
  THit& operator=(const THit&) = delete;

  // Marks the hit finished: the hit manager drops it on its next update.
  void Finish() { finished = true; }
  bool IsFinished() const { return finished; }

 private:
  bool finished = false;
};
