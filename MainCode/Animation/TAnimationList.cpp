#include "Animation/TAnimationList.h"

#include "Global/PartialNotice.h"

TAnimationList::TAnimationList(const std::string& name) : fileName(name) {
  LogPartialOnce("TAnimationList", "the list file is not read yet: no motion has keys");
}

vornSDK::VTL::smart_ptr<TAnimationList> TAnimationList::Create(const std::string& name) {
  return vornSDK::VTL::smart_ptr<TAnimationList>(new TAnimationList(name));
}
