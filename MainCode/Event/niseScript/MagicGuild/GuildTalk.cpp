#include "Event/niseScript/MagicGuild/GuildTalks.h"
#include "Event/niseScript/MagicGuild/MagicGuildScripts.h"

namespace niseScript {

// Either woman starts the same small talk; everyone else talks with the
// hero between one prologue and one epilogue, whether or not the number has
// words of its own.
void DainBody(uint32_t eventNumber, std::string) {
  using namespace guild;
  if (eventNumber == Ratsi || eventNumber == Risti) {
    GossipTalk();
    return;
  }
  frame::Conversation talk = frame::Prologue(frame::PartnerNumber(eventNumber));
  switch (eventNumber) {
    case ShestiPoint: ShestiRequest(talk); break;
    case Firin: FirinGreeting(talk); break;
    case ArestaPoint: ArestaQuestion(talk); break;
    case LunardiPoint: LunardiSilence(); break;
    default: break;
  }
  frame::Epilogue(talk);
}

}  // namespace niseScript
