// What both dreams set up before their first command: the message window
// drawn over the interface, the dream's picture over the whole field, the
// scene opened (screen covered, panel hidden, a fresh event camera, each
// named object holding its motion while idle), the hero standing and his
// model out of the scene: only the dream's own people are seen.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Event/niseScript/Talk/StoryIdioms.h"

namespace niseScript::story {

// The list the dream's picture lies in until the next map's interface set-up.
inline constexpr const char* DreamPictureList = "dream";

// The objects in the order named, the hero (0) first.
SceneCast OpenDream(std::initializer_list<uint32_t> objects);

// A figure's gesture between barriers: barrier, the motion once (held),
// barrier; Unpose then ends it with the motion once, back to the looping
// motion 0, barrier.
void Pose(TEventObject* object, uint32_t motion);
void Unpose(TEventObject* object, uint32_t motion);

}  // namespace niseScript::story
