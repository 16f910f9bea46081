// The stage of the menu screens' fixtures on a started headless game: an
// empty scene the event manager holds and a hero in class 1 on a town field.
#pragma once

#include "Char/TCharacter.h"
#include "VTL/smart_ptr.h"

namespace vorn_test {

// Makes the scene and the hero and hands both to the event manager; the
// sounds asked for so far are dropped.
void SetUpMenuStage(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, vornSDK::VTL::smart_ptr<TCharacter>& hero);
// The event manager lets the hero go, and so does the fixture.
void TearDownMenuStage(vornSDK::VTL::smart_ptr<TCharacter>& hero);

}  // namespace vorn_test
