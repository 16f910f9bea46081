/*
 * Only writes a notice to the log; event flags stay unchanged.
 */
#include "ChapterCarryOver.h"

#include "Global/PartialNotice.h"

void ApplyChapterCarryOver() {
  LogPartialOnce("ApplyChapterCarryOver", "no other chapter is read yet; no flag is set");
}
