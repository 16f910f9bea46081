// Aresta asks which of the two women the hero likes; the answer changes
// nothing but his reply.
#include "Event/TChoiceCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {

constexpr const char* ArestaPlate = "命知らずなアレスタ";
constexpr const char* Question = "お前はどっちが好みだい？";
constexpr const char* Blonde = "金髪の方";
constexpr const char* ShortHair = "ショートの方";
constexpr const char* LookThere = ";20おい、;15あそこの二人、;15なかなかの美人だろ？";
constexpr const char* Risti1 = ";20リスティか。;15お前も目が高いな。";
constexpr const char* Risti2 = ";20だが、;15からかうつもりなら気をつけな。";
constexpr const char* Risti3 = ";20俺は一度、;15髪を全部焼かれたからな;5、;5、;5、;5。";
constexpr const char* Ratsi1 = ";20ラッツィか。;15残念だったな。";
constexpr const char* Ratsi2 = ";20あいつは俺に惚れてるんだよ。";
constexpr const char* HeroSilence = ";20、;5、;5、;5。";

// A whole page in the option's own list: the question's clear, the lines,
// the page mark and the clear.
void AnswerPage(TChoiceCommand& choice, uint16_t option, std::initializer_list<const char*> lines) {
  AddAnswer(choice, option, new TClearMessageCommand());
  for (const char* line : lines) AddAnswer(choice, option, new TMessageCommand(line, 1));
  AddAnswer(choice, option, new TWaitButtonCommand());
  AddAnswer(choice, option, new TClearMessageCommand());
}

}  // namespace

void ArestaQuestion(const frame::Conversation& talk) {
  PlayMotion(talk.partner, 31, 1, 0);
  frame::Opening(ArestaPlate);
  frame::Page({LookThere});
  TChoiceCommand& choice = frame::ChoiceFrame(Question, Blonde, ShortHair, "");
  AnswerPage(choice, 0, {Risti1, Risti2, Risti3});
  AnswerPage(choice, 1, {Ratsi1, Ratsi2});
  frame::PlateChange(HeroPlate);
  frame::LastPage({HeroSilence});
  frame::Barrier();
  PlayMotion(talk.partner, 32, 1, 0);
  SetMotion(talk.partner, 28, 1);
}

}  // namespace niseScript::guild
