#include "Global/SharedServices.h"

using namespace vornSDK;

VTL::smart_ptr<Utility::CFileSystemManager> ResourceFileSystems(new Utility::CFileSystemManager);
uint32_t GameFontId = 0;
