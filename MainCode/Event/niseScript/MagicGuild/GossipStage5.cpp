// The women on Ratsi's sweetheart, who pestered Firin again.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiSweetheart1 = ";20ちょっとラッツィ、;15あなたの彼のことだけど。";
constexpr const char* RistiSweetheart2 = ";20あの人、;15全然懲りてないみたいよ。";
constexpr const char* RistiUproar1 = ";20聞いてないの？";
constexpr const char* RistiUproar2 = ";20この間、;15兵舎でフィリン様に言い寄って、;15";
constexpr const char* RistiUproar3 = "大騒ぎになったんだから。";
constexpr const char* RatsiSorry = ";20ごめんなさい、;15本当に。";
constexpr const char* RatsiDeaf = ";20何度言っても、;15聞いてくれないのよ。";
constexpr const char* RistiCaptive1 = ";20あの一件で、;15おとなしくなると思ったのに。";
constexpr const char* RistiCaptive2 = ";20盗賊に捕まったままのほうがよかったんじゃない？";
constexpr const char* RatsiSorryAgain = ";20、;5、;5、;15ほんとにごめんなさい。";
}  // namespace

// The last stage: GossipTalk has already set the flag to (5 + 1) % 6 = 0, so the next talk starts
// again from GossipStage0.
void GossipStage5(const Gossip& g) {
  PosedPage(g.risti, 11, {RistiSweetheart1, RistiSweetheart2}, 13);
  frame::Page({RistiUproar1, RistiUproar2, RistiUproar3});

  frame::PlateChange(RatsiPlate);
  frame::Pose(g.ratsi, 6);
  Line(RatsiSorry);
  frame::Unpose(g.ratsi, 8);
  // RatsiSorry is not cleared before the pause, so RatsiDeaf is added to the same page and
  // PosedPage's wait and clear end both. The figure has to leave pose 6 first, because PosedPage
  // puts it into pose 11.
  frame::Barrier();
  frame::Pause(20);
  PosedPage(g.ratsi, 11, {RatsiDeaf}, 13);

  frame::PlateChange(RistiPlate);
  frame::Page({RistiCaptive1, RistiCaptive2});

  frame::PlateChange(RatsiPlate);
  PosedPage(g.ratsi, 6, {RatsiSorryAgain}, 8);
}

}  // namespace niseScript::guild
