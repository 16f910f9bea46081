/*
 * Keeps the game loops in a list with the newest at the front, and runs them from there towards
 * the oldest. The flags each loop returns decide which entries are removed and whether the pass
 * goes on. Pushing and popping at the front pause and resume loops, and window messages go to the
 * front loop alone.
 */
#include "AppFrame/vornGameLoopStack.h"

#include <algorithm>
#include <iterator>

namespace vornSDK::AppFrame {

CGameLoopStack::~CGameLoopStack() { Clear(); }

uint32_t CGameLoopStack::RunFrame() {
  if (loops.empty()) return FrameStackEmpty;
  uint32_t result = 0;
  for (auto entry = loops.begin(); entry != loops.end();) {
    LoopPointer loop = *entry;  // keeps the loop alive while entries are removed
    uint32_t flags = loop->RunFrame();
    if (flags & FrameRemoveNewer) {
      // Erasing the other entries must leave this iterator valid, as it is still used below.
      loops.erase(loops.begin(), entry);
      flags |= FrameEndPass;
    } else if (flags & FrameRemoveOlder) {
      loops.erase(std::next(entry), loops.end());
      flags |= FrameEndPass;
    }
    // Taken after the loop ran, so a loop it added behind itself runs in this pass, and before the
    // entry may be erased.
    const auto next = std::next(entry);
    if (flags & FrameRemoveSelf) loops.erase(entry);
    loop.release();
    // Overwritten each turn: the caller gets the flags of the last loop run.
    result = flags;
    if (flags & FrameEndPass) break;
    entry = next;
  }
  if (result & FrameClearAll) {
    Clear();
    result = (result & ~FrameClearAll) | FrameStackEmpty;
  }
  return result & ~(FrameRemoveSelf | FrameEndPass);
}

void CGameLoopStack::PauseFront() {
  if (!loops.empty()) loops.front()->Pause();
}

void CGameLoopStack::ResumeFront() {
  if (!loops.empty()) loops.front()->Resume();
}

bool CGameLoopStack::OnMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (loops.empty()) return false;
  // Holds the loop while it handles the message, even if the handler pops it.
  LoopPointer front = loops.front();
  return front->OnMessage(result, window, message, wParam, lParam);
}

void CGameLoopStack::PushLoop(const LoopPointer& loop) {
  if (!loops.empty()) loops.front()->Pause();
  loops.push_front(loop);
  loops.front()->Resume();
}

void CGameLoopStack::AddLoop(const LoopPointer& loop) {
  if (loops.empty()) {
    PushLoop(loop);
    return;
  }
  // A loop added behind others is neither paused nor resumed; in an empty stack it becomes the
  // front and is resumed.
  loops.push_back(loop);
}

namespace {
LoopList::iterator FindLoop(LoopList& loops, const CGameLoop* existing) {
  return std::find_if(loops.begin(), loops.end(), [&](const LoopPointer& entry) { return entry.get() == existing; });
}
}  // namespace

bool CGameLoopStack::InsertBefore(const CGameLoop* existing, const LoopPointer& loop) {
  auto found = FindLoop(loops, existing);
  if (found == loops.end()) return false;
  loops.insert(found, loop);
  return true;
}

void CGameLoopStack::InsertAt(size_t position, const LoopPointer& loop) {
  // A position equal to the size is valid and inserts at the back.
  if (loops.empty() || position > loops.size()) {
    AddLoop(loop);
    return;
  }
  loops.insert(std::next(loops.begin(), static_cast<std::ptrdiff_t>(position)), loop);
}

bool CGameLoopStack::InsertAfter(const CGameLoop* existing, const LoopPointer& loop) {
  auto found = FindLoop(loops, existing);
  if (found == loops.end()) return false;
  loops.insert(std::next(found), loop);
  return true;
}

void CGameLoopStack::PopLoop(int count) {
  if (loops.empty()) return;
  loops.pop_front();
  if (loops.empty()) return;
  if (count != -1 && static_cast<size_t>(count) > loops.size()) {
    PopLoop(-1);
  } else {
    // Undoes the pause this loop got when another was pushed over it.
    loops.front()->Resume();
  }
}

void CGameLoopStack::PopBackLoop(int count) {
  if (loops.empty()) return;
  loops.pop_back();
  if (count != -1 && !loops.empty() && static_cast<size_t>(count) > loops.size()) PopBackLoop(-1);
}

// Removes the newest loop first, and checks again after each removal.
void CGameLoopStack::Clear() {
  while (!loops.empty()) loops.pop_front();
}

}  // namespace vornSDK::AppFrame
