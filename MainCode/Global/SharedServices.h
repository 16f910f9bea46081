// The process-wide services the start-up builds once and every subsystem
// reaches.
#pragma once

#include <cstdint>

#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"

// Every resource is opened by name through these file systems, in mount order;
// built empty before the program entry, filled by the archive mounts and given
// to the graphics and sound devices.
extern vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> ResourceFileSystems;

// The glyph cache of the game font: every interface and menu text is drawn
// with it.
extern uint32_t GameFontId;
