// The thief hunter introduces himself until 風雲一派 is wiped out, and
// shrugs it off afterwards.
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {
constexpr const char* DelgaPlate = "【盗賊狩り】のデルガ";
constexpr uint32_t GreetingMotion = 31, PartingMotion = 32, SittingMotion = 28;

constexpr const char* Wiped1 = ";20風雲一派を潰したのはお前だそうだな。";
constexpr const char* Wiped2 = ";20まあ、;15あんな雑魚はどのみちすぐ消える運命だったさ。";
constexpr const char* Intro1 = ";20見ない顔だな;5、;5、;5、;5。;20";
constexpr const char* Intro2 = ";20俺は盗賊しか狩らないハンターだ。";
constexpr const char* Intro3 = ";20盗賊を見かけたら俺に知らせてくれ。";
constexpr const char* Intro4 = ";20賞金次第で狩ってやるよ。";
}  // namespace

void DelgaTalk(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening(DelgaPlate);
  if (FlagSet(BandWipedOutFlag)) Lines({Wiped1, Wiped2});
  else Lines({Intro1, Intro2, Intro3, Intro4});
  WaitButton();
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
