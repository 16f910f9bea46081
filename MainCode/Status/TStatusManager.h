// The owner of the hero status; for now nothing else (no live statuses).
#pragma once

#include <cstdint>

#include "Status/THeroStatus.h"

class TStatusManager {
 public:
  TStatusManager();
  virtual ~TStatusManager() = default;

  THeroStatus* GetHeroStatus() { return &heroStatus; }
  // Removes the live status filed under the character id.
  void RemoveStatus(uint32_t id);

 private:
  THeroStatus heroStatus;
};

// The singleton, made on first use.
TStatusManager* GetStatusManager();
void ReleaseStatusManager();
