// Which enemies chase which character: per target, a list of enemy ids in
// chase order. Lists are made on first use and emptied when the map is left.
#include <algorithm>

#include "Field/TFieldManager.h"

void TFieldManager::AddChaser(uint32_t targetId, uint32_t chaserId, uint8_t toFront) {
  std::list<uint32_t>& list = chasers[targetId];
  const auto found = std::find(list.begin(), list.end(), chaserId);
  if (found != list.end()) list.erase(found);
  if (toFront != 0) {
    list.push_front(chaserId);
  } else {
    list.push_back(chaserId);
  }
}

void TFieldManager::RemoveChaser(uint32_t targetId, uint32_t chaserId) {
  const auto target = chasers.find(targetId);
  if (target == chasers.end()) return;
  std::list<uint32_t>& list = target->second;
  const auto found = std::find(list.begin(), list.end(), chaserId);
  if (found != list.end()) list.erase(found);
}

uint32_t TFieldManager::GetFirstChaser(uint32_t targetId) {
  const std::list<uint32_t>& list = chasers[targetId];
  return list.empty() ? 0 : list.front();
}

uint32_t TFieldManager::GetLastChaser(uint32_t targetId) {
  const std::list<uint32_t>& list = chasers[targetId];
  return list.empty() ? 0 : list.back();
}
