// Shesti hands out the two passes for clearing the entrance floors of two
// dungeons, pays for both floors cleared and, once a rest has reset her
// flags, asks again. What she says is decided while the talk builds.
#include "Event/TEventManager.h"
#include "Event/niseScript/MagicGuild/GuildTalks.h"
#include "EventCommand/TItemCommands.h"
#include "EventCommand/TMoneyCommands.h"
#include "Global/ItemServices.h"

namespace niseScript::guild {

namespace {

constexpr const char* ShestiPlate = "【七術】のシェスティ";
constexpr uint32_t CatacombPass = 9412;  // the only one asked about
constexpr uint32_t CathedralPass = 9413;
// The sum is also spelled out in Task3 and Again4, so all three must be changed together.
constexpr int32_t Reward = 1000;

// The values each of the two floor flags takes. Taken and Rewarded are written here, always to
// both flags at once; Cleared is only tested here.
enum Floors : uint16_t { NotTaken = 0, Taken = 1, Cleared = 2, Rewarded = 3 };

constexpr const char* AskHunter = ";40あなた、;15ハンターね？";
constexpr const char* HeroAbout1 = ";20、;5、;5、;15まあ、;15そんなところだ。";
constexpr const char* HeroAbout2 = ";20ハンターとして食ってはいる。";
constexpr const char* Understood = ";20そう、;15わかったわ。";
constexpr const char* Passes1 = ";20いいわ、;15通行許可証を出してあげる。";
constexpr const char* Passes2 = ";20その代わり、;15私たちの調査に";
constexpr const char* Passes3 = "協力してもらえるかしら。";
constexpr const char* Task1 = ";20タンドリッジ地下墓地とセジェンム聖堂の";
constexpr const char* Task2 = "入口の階の魔物を片付けてほしいの。";
constexpr const char* Task3 = ";20片付いたら、;15別に;15１０００ベル払うわ。";
constexpr const char* Easy1 = ";20あなたなら簡単な仕事でしょう？";
constexpr const char* Easy2 = ";20よろしく頼むわね。";
constexpr const char* Thanks1 = ";20ご苦労さま、;15助かったわ。";
constexpr const char* Thanks2 = ";20約束の報酬よ。;15受け取って。";
constexpr const char* Again1 = ";40、;5、;5、;15また頼めるかしら。";
constexpr const char* Again2 = ";20タンドリッジ地下墓地とセジェンム聖堂の";
constexpr const char* Again3 = "入口の階に、;15また魔物が出ているの。";
constexpr const char* Again4 = ";20報酬は前と同じ;15１０００ベルよ。";
constexpr const char* AgainFavour = ";20お願いね。";
constexpr const char* SomeOtherTime = ";20また今度、;15力を貸してちょうだい。";
constexpr const char* Quake1 = ";20あの地震以来、;15聖堂の中にも強い魔物が出るの。";
constexpr const char* Quake2 = ";20魔物が目覚めたのか、;15何が起きたのか、;15わからないの。";
constexpr const char* Remaining1 = ";20まだ魔物が残っているみたいね。";
constexpr const char* Remaining2 = ";20タンドリッジ地下墓地とセジェンム聖堂の入口の階よ。";
constexpr const char* Remaining3 = ";20お願いね。";

void SetBothFloors(uint16_t value) {
  TEventManager& events = *GetEventManager();
  events.SetGlobalFlag(FirstFloorFlag, value);
  events.SetGlobalFlag(SecondFloorFlag, value);
}

// True only if the two flags agree on the value. With one floor Taken and the other Cleared it is
// false for every value, which sends the talk to the reminder.
bool BothFloors(uint16_t value) {
  const TEventManager& events = *GetEventManager();
  return events.GetGlobalFlag(FirstFloorFlag) == value && events.GetGlobalFlag(SecondFloorFlag) == value;
}

void Offer() {
  frame::Page({AskHunter});
  frame::PlateChange(HeroPlate);
  frame::Page({HeroAbout1, HeroAbout2});
  frame::PlateChange(ShestiPlate);
  frame::Page({Understood});
  frame::Page({Passes1, Passes2, Passes3});
  frame::Page({Task1, Task2, Task3});
  frame::Page({Easy1, Easy2});
  // The passes are handed over only after the last page has been read, while the flags below
  // change at once, during the build.
  frame::Barrier();
  File(new TGiveItemCommand(CatacombPass, 0));
  File(new TGiveItemCommand(CathedralPass, 0));
  // Handed out again to a hero who lost them, whatever the floors held.
  SetBothFloors(Taken);
}

// The thanks are filed with Lines, not Page, so they stay in the window while the money is given
// and until the caller's button wait. The flags go from 2/2 to 3/3 here, so a later talk does not
// pay again for the same clearing.
void Pay() {
  Lines({Thanks1, Thanks2});
  frame::Barrier();
  File(new TGetMoneyCommand(Reward));
  SetBothFloors(Rewarded);
}

}  // namespace

void ShestiRequest(const frame::Conversation& talk) {
  PlayMotion(talk.partner, 31, 1, 0);
  frame::Opening(ShestiPlate);
  // The order of the tests matters. A missing pass comes first, so the offer is made whatever the
  // flags hold. Payment comes next and ignores the quake, so floors cleared before it are still
  // paid for after it.
  const bool afterQuake = GetEventManager()->GetGlobalFlag(AfterQuakeFlag) != 0;
  if (!BagHoldsItem(CatacombPass) && !StorageHoldsItem(CatacombPass)) {
    Offer();
  } else if (BothFloors(Cleared)) {
    Pay();
  } else if (!afterQuake && BothFloors(NotTaken)) {
    frame::Page({Again1, Again2, Again3, Again4});
    Lines({AgainFavour});
    SetBothFloors(Taken);
  } else if (!afterQuake && BothFloors(Rewarded)) {
    Lines({SomeOtherTime});
  } else if (BothFloors(Rewarded) || BothFloors(NotTaken)) {
    // Reached only after the quake, since the two branches above took the same flag values before
    // it. The request is not renewed here and the flags stay as they are.
    Lines({Quake1, Quake2});
  } else if (!afterQuake) {
    // What is left is a job under way: both floors Taken, or flags that differ, such as 1 and 2.
    Lines({Remaining1, Remaining2, Remaining3});
  } else {
    // The reminder is a full page here, so that it is read and cleared before the quake lines take
    // the window.
    frame::Page({Remaining1, Remaining2, Remaining3});
    Lines({Quake1, Quake2});
  }
  // One wait serves every branch, which is why those ending in Lines add none. The barrier then
  // keeps the partner's closing motion back until the button is pressed.
  WaitButton();
  frame::Barrier();
  PlayMotion(talk.partner, 32, 1, 0);
  SetMotion(talk.partner, 28, 1);
}

}  // namespace niseScript::guild
