/*
 * Fills the summary in a single pass from the constructor; the order of the reads is the layout of
 * the block.
 */
#include "Status/THeroStatusSummary.h"

#include <algorithm>

#include "Common/TCheckedReader.h"

THeroStatusSummary::THeroStatusSummary(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "imported save file hero status block");
  money = in.U32("money");
  hitPoints = in.U32("hit points");
  classBit = in.U32("current class");
  classes.resize(ClassCount);
  for (TClassProgress& progress : classes) {
    progress.available = in.U8("class available");
    progress.level = in.U32("class level");
    progress.experience = in.U32("class experience");
  }
}

uint32_t THeroStatusSummary::GetHighestClassLevel() const {
  uint32_t highest = 1;
  // The available byte is not looked at, so a class marked unavailable can still supply the
  // highest level.
  for (const TClassProgress& progress : classes) highest = std::max(highest, progress.level);
  return highest;
}
