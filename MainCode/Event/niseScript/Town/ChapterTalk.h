// The later stages' conversation, built from three pieces after the
// set-up: the opening under the speaker's plate, one page, the close. The
// speaker turns to the hero in the opening and back in the close unless
// the talk is a still one.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string_view>

class TEventActor;
class TEventObject;

namespace niseScript::town {

struct ChapterConversation {
  TEventObject* hero = nullptr;
  TEventObject* speaker = nullptr;
  TEventActor* heroActor = nullptr;
  TEventActor* speakerActor = nullptr;
  bool turns = true;
  D3DXVECTOR3 facing{0, 0, 1};  // the speaker's before the talk
};

// Both held, both figures animating, the hero standing, a barrier, the
// hero's turn to the speaker, both figures in.
ChapterConversation ChapterSetUp(uint32_t speakerNumber);
// [The speaker's turn to the hero,] the plate, the window in, a barrier.
void ChapterOpening(ChapterConversation& talk, std::string_view plate, bool turns);
// The text (none: an empty window), the page mark, the clear, a barrier.
void ChapterPage(const char* text);
// Both figures out, a barrier, the window out[, the speaker's turn back].
void ChapterClose(const ChapterConversation& talk);

}  // namespace niseScript::town
