// The fading model that a removed character leaves on the field; for now its
// count of remaining frames.
#pragma once

#include <cstdint>

class TFieldModel {
 public:
  explicit TFieldModel(uint32_t frames);
  virtual ~TFieldModel() = default;

  // Counts the remaining frames down; true (finished) at 0.
  virtual bool Update();

 private:
  uint32_t framesLeft;
};
