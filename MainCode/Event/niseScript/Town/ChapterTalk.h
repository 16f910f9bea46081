// The later stages' conversation, built from three pieces after the
// conversation frame's prologue (both held, both figures in, the hero
// turned to the speaker): the opening under the speaker's plate, one page,
// the close. The speaker turns to the hero in the opening and back in the
// close unless the talk is a still one.
#pragma once

#include <string_view>

#include "Event/niseScript/Talk/ConversationFrame.h"

namespace niseScript::town {

struct ChapterConversation {
  frame::Conversation frame;
  bool turns = true;
};

ChapterConversation ChapterSetUp(uint32_t speakerNumber);
// [The speaker's turn to the hero,] the plate, the window in, a barrier.
void ChapterOpening(ChapterConversation& talk, std::string_view plate, bool turns);
// The text (none: an empty window), the page mark, the clear, a barrier.
void ChapterPage(const char* text);
// Both figures out, a barrier, the window out[, the speaker's turn back].
void ChapterClose(const ChapterConversation& talk);

}  // namespace niseScript::town
