// The owner of the hero status; for now nothing else.
#pragma once

#include "Status/THeroStatus.h"

class TStatusManager {
 public:
  TStatusManager();
  virtual ~TStatusManager() = default;

  THeroStatus* GetHeroStatus() { return &heroStatus; }

 private:
  THeroStatus heroStatus;
};

// The singleton, made on first use.
TStatusManager* GetStatusManager();
void ReleaseStatusManager();
