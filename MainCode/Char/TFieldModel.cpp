/*
 * Counts frames down to 0 and stays finished there, also when started with 0.
 */
#include "Char/TFieldModel.h"

#include "Global/PartialNotice.h"

TFieldModel::TFieldModel(uint32_t frames) : framesLeft(frames) {
  LogPartialOnce("TFieldModel", "a frame count only, no model is drawn");
}

bool TFieldModel::Update() {
  if (framesLeft > 0) --framesLeft;
  return framesLeft == 0;
}
