/*
 * Walks a step table from front to back without catching, so an exception in one step leaves the
 * later ones unrun.
 */
#include "ManagerSteps.h"

namespace {
ManagerStepObserver stepObserver = nullptr;
}

void RunManagerSteps(const ManagerStep* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (stepObserver != nullptr) stepObserver(steps[i].name);
    steps[i].run();
  }
}

void SetManagerStepObserver(ManagerStepObserver observer) { stepObserver = observer; }
