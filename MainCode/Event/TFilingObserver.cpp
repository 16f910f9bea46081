#include "Event/TFilingObserver.h"

namespace {
// Main thread only, like the filing it observes.
TFilingObserver* observer = nullptr;
}  // namespace

TFilingObserver* GetFilingObserver() { return observer; }

TFilingObserver* SetFilingObserver(TFilingObserver* replacement) {
  TFilingObserver* previous = observer;
  observer = replacement;
  return previous;
}
