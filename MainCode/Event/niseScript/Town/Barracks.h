// The barracks' talks: the frame every one shares (the two figures, the
// hero's turn, the closing) and the branches by the number that started it.
#pragma once

#include <cstdint>

#include "Event/niseScript/Talk/ConversationFrame.h"

class TChoiceCommand;
class TEventCommand;

namespace niseScript::barracks {

inline constexpr uint32_t Milose = 51002;
inline constexpr uint32_t AvensPoint = 61003;
inline constexpr uint32_t RivanPoint = 61004;
inline constexpr uint32_t Bauma = 51005;
inline constexpr uint32_t IcheresPoint = 61006;
inline constexpr uint32_t KnightPoint = 61013;

// The new knight: his offer of the other chapter's items while it stands
// open, else his page. True when the branch closed the talk itself.
bool KnightTalk(const frame::Conversation& talk);

// The option's list: a command appended (taken over).
void AddToOption(TChoiceCommand& choice, uint16_t option, TEventCommand* command);
// The talk closing inside an option's list: barrier, both figures out,
// barrier, the window out.
void OptionClosing(TChoiceCommand& choice, uint16_t option, const frame::Conversation& talk);

}  // namespace niseScript::barracks
