// The drunkard calls for drink; after the earthquake only moans for it.
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {
constexpr const char* BelfPlate = "飲んだくれのベルフ";
constexpr const char* Call1 = ";20マスター、;15酒だ、;15酒をくれ！";
constexpr const char* Call2 = ";20もっとだ、;15もっと持ってこい！";
constexpr const char* Moan = ";20酒;5、;5、;5、;15酒;5、;5、;5、;15酒;5、;5、;5、;15まだ来ねぇのか;5、;5、;5、;5。";
}  // namespace

void BelfDrink() {
  frame::Opening(BelfPlate);
  if (FlagSet(AfterQuakeFlag)) frame::LastPage({Moan});
  else frame::LastPage({Call1, Call2});
}

}  // namespace niseScript::tavern
