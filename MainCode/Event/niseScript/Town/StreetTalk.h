// The square's talks while the talks are on: every talk opens the same way
// (both held, both figures in, the hero turned to the speaker), then the
// speaker's branch begins in its form and ends with the last page's mark,
// both figures out and, in the facing form, the speaker's turn back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "Event/niseScript/Talk/ConversationFrame.h"

namespace niseScript::town {

enum class Form { Standing, Facing };

struct StreetTalk {
  frame::Conversation frame;  // the partner is the speaker
  bool facing = false;
  void (*afterEnd)() = nullptr;  // filed after the end, without a barrier
};

// The pages: every one but the last ends with its mark and clear; the last
// is closed by the end.
void Say(std::initializer_list<std::initializer_list<std::string_view>> pages);

// The branches, between the begin (plate, window in) and the end.
void TowerGuide(StreetTalk& talk);
void MaskedMan(StreetTalk& talk);
void InformationDealer(StreetTalk& talk);
void CathedralGuard(StreetTalk& talk);
void CatacombGuard(StreetTalk& talk);
// True when the speaker has words of its own here (a simple branch).
bool HuntersSay(uint32_t number);
bool GatekeepersSay(uint32_t number);

}  // namespace niseScript::town
