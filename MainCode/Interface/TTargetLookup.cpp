// LOCAL STAND-IN: replaced by the status manager's enemy statuses.
#include "Interface/TTargetLabel.h"

bool FindTargetInfo(uint32_t, TTargetInfo&) { return false; }
