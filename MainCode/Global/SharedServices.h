// The process-wide services the start-up builds once and every subsystem
// reaches: the mounted resource file systems, the game's input device and the
// game font with its glyph cache.
#pragma once

#include <cstdint>

#include "AppFrame/vornInput.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFont8.h"

// Every resource is opened by name through these file systems, in mount order;
// built empty before the program entry, filled by the archive mounts and given
// to the graphics and sound devices.
extern vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> ResourceFileSystems;
// The one input device, configured from "input.ini". The loops that take input
// update it once a frame, then the shared button tracker.
extern vornSDK::VTL::smart_ptr<vornSDK::AppFrame::CInput> SharedInput;
// The game font and the id of its 512 x 512 glyph cache, used by every text
// sprite of the screens, the interface, the message window and the map window.
// The font is made by the settings load (making one loads a font face, which
// has no place in static initialisation); empty before.
extern vornSDK::VTL::smart_ptr<vornSDK::DX8::CFont8> GameFont;
extern uint32_t GameFontId;
