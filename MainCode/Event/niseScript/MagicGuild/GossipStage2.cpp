// The women on the sleeper of the secretive 魔戦士団 and on its head.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiSleeper = ";20ねえ、;15あそこで寝てる人、;15魔戦士団の人だって知ってた？";
constexpr const char* RatsiSurprised1 = ";20えっ、;15そうなの？";
constexpr const char* RatsiSurprised2 = ";20てっきり、;15どこかのよそ者かと思ってたわ。";
constexpr const char* RistiSecret1 = ";20魔戦士団って、;15何をしてるのか全然わからないのよね。";
constexpr const char* RistiSecret2 = ";20団長のルカロッタ様だって、;15めったに";
constexpr const char* RistiSecret3 = "人前に姿を見せないし。";
constexpr const char* RatsiInterjection = ";20もう、;15";
constexpr const char* RatsiReproach = "そんな言い方しないの。";
constexpr const char* RatsiCampaign1 = ";20アルレナとの戦いで、;15魔戦士団がどれだけ";
constexpr const char* RatsiCampaign2 = "手柄を立てたか知らないの？";
constexpr const char* RistiKnows = ";20もちろん知ってるわよ。";
constexpr const char* RistiName = ";20【氷魔剣】のルカロッタ;5…;5…;20";
constexpr const char* RistiPraise = ";20並ぶ者のない剣の使い手で、;15本当に素敵な方なのよね。";
}  // namespace

// Each plate change follows a page that has been cleared, so a new name never stands over the
// previous speaker's words.
void GossipStage2(const Gossip& g) {
  PosedPage(g.risti, 11, {RistiSleeper}, 13);

  frame::PlateChange(RatsiPlate);
  frame::Page({RatsiSurprised1, RatsiSurprised2});

  frame::PlateChange(RistiPlate);
  frame::Page({RistiSecret1, RistiSecret2, RistiSecret3});

  frame::PlateChange(RatsiPlate);
  // Her sentence is split over RatsiInterjection and RatsiReproach so that the pose can be filed
  // between its halves. Joined into one string, it would leave no place for the figure to move in
  // mid-sentence.
  frame::ContinuedLine(RatsiInterjection);
  frame::Pose(g.ratsi, 11);
  Line(RatsiReproach);
  frame::Unpose(g.ratsi, 13);
  // Still the same page: Lines adds neither a wait nor a clear, so both are written out below.
  // Without that clear her words would still stand when the plate changes to Risti.
  Lines({RatsiCampaign1, RatsiCampaign2});
  WaitButton();
  ClearWindow();

  frame::PlateChange(RistiPlate);
  frame::Page({RistiKnows, RistiName, RistiPraise});
}

}  // namespace niseScript::guild
