#include "Status/THeroStatus.h"

#include "Global/PartialNotice.h"

bool THeroStatus::IsExtraClass() const {
  LogPartialOnce("THeroStatus::IsExtraClass", "no class table yet; the class is set directly");
  return extraClass;
}
