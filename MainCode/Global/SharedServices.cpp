/*
 * Defines the shared services; only the file system manager is constructed during static
 * initialisation.
 */
#include "Global/SharedServices.h"

using namespace vornSDK;

VTL::smart_ptr<Utility::CFileSystemManager> ResourceFileSystems(new Utility::CFileSystemManager);
VTL::smart_ptr<AppFrame::CInput> SharedInput;
VTL::smart_ptr<DX8::CFont8> GameFont;
uint32_t GameFontId = 0;
