// Firin stops her patrol to greet the hero and turns back when done.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* FirinPlate = "【精霊】のフィリン";
constexpr const char* Hunter = ";20あなたがハンターの方ですね。";
constexpr const char* Thanks = ";20調査に協力してくださって、;15ありがとうございます。";
}  // namespace

// Her own ending comes before the body's common one, which then finds the
// window closed and waits only for her turn.
void FirinGreeting(frame::Conversation& talk) {
  frame::FaceTheHero(talk);
  frame::Opening(FirinPlate);
  frame::LastPage({Hunter, Thanks});
  frame::Epilogue(talk);
  frame::TurnBack(talk);
}

}  // namespace niseScript::guild
