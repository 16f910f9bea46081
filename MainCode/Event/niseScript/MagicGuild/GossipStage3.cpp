// The women on the new cardinal and what he may mean for the empire.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiNews = ";20ねえ、;15聞いた？;20本国からルヴォン枢機卿がいらっしゃるんですって。";
constexpr const char* RatsiAssent = "ええ、";
constexpr const char* RatsiHeard = "聞いたわ。";
constexpr const char* RatsiWorry = ";20あの方、;15かなりの強硬派だって噂じゃない。";
constexpr const char* RatsiEmpire = "リアンツ帝国との仲がこじれなければいいけど。";
constexpr const char* RistiSurprise1 = ";20まさかあの方が枢機卿に選ばれるなんて、;15";
constexpr const char* RistiSurprise2 = "私も本当に驚いたわ。";
constexpr const char* RatsiCandidates1 = ";20ほんとよね。";
constexpr const char* RatsiCandidates2 = ";20フラルド様かジュカーロ様のどちらかが";
constexpr const char* RatsiCandidates3 = "選ばれると思ってたのに。";
constexpr const char* RatsiCandidates4 = ";20お二人なら、;15帝国ともうまくやれたはずよ。";
constexpr const char* RatsiPolitics1 = ";20きっと裏で何かあったのよ。";
constexpr const char* RatsiPolitics2 = ";20サンベルナ王国とゼメア教国、;15それに";
constexpr const char* RatsiPolitics3 = "リアンツ帝国の思惑が絡んでるんじゃないかしら。";
}  // namespace

// Poses are used in fixed pairs in these talks: 6 is returned from with 8, and 11 with 13. Keep
// the pairs together when moving a pose to another line.
void GossipStage3(const Gossip& g) {
  PosedPage(g.risti, 11, {RistiNews}, 13);

  frame::PlateChange(RatsiPlate);
  frame::Pose(g.ratsi, 6);
  // The assent is cut after its first word so the figure can return from the pose before
  // RatsiHeard continues it.
  frame::ContinuedLine(RatsiAssent);
  frame::Unpose(g.ratsi, 8);
  Line(RatsiHeard);
  Line(RatsiWorry);
  // The pause and the gesture wait for the worry to finish, and RatsiEmpire then joins the same
  // page, as nothing has cleared it. The second barrier holds the button wait back until that line
  // is through.
  frame::Barrier();
  frame::Pause(20);
  frame::Gesture(g.ratsi, 9, 1);
  Line(RatsiEmpire);
  frame::Barrier();
  WaitButton();
  ClearWindow();

  frame::PlateChange(RistiPlate);
  PosedPage(g.risti, 11, {RistiSurprise1, RistiSurprise2}, 13);

  frame::PlateChange(RatsiPlate);
  frame::Page({RatsiCandidates1, RatsiCandidates2, RatsiCandidates3, RatsiCandidates4});
  // Ratsi keeps speaking, so a second page follows without a plate change.
  PosedPage(g.ratsi, 6, {RatsiPolitics1, RatsiPolitics2, RatsiPolitics3}, 8);
}

}  // namespace niseScript::guild
