// The fixed sequences in which the shell creates the first managers at start
// and releases them at shut-down, each step named, so that an observer (a
// test) can follow the order the steps ran in.
#pragma once

#include <cstddef>

struct ManagerStep {
  const char* name;
  void (*run)();
};

// Runs the steps in order; the observer learns each name before its step runs.
void RunManagerSteps(const ManagerStep* steps, size_t count);
template <size_t N>
void RunManagerSteps(const ManagerStep (&steps)[N]) {
  RunManagerSteps(steps, N);
}

// Null: none.
using ManagerStepObserver = void (*)(const char* name);
void SetManagerStepObserver(ManagerStepObserver observer);
