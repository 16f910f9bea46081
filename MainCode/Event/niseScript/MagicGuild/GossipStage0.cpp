// The women on Shesti: her errands, her mastery, the title she inherited.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiErrand = ";20またシェスティ様に用事を頼まれちゃった。";
constexpr const char* RistiOwnMagic = ";20私なんて、;15自分の魔法の練習もままならないのに。";
constexpr const char* RistiDoubt = "このまま魔導師団にいていいのか、;15時々わからなくなるわ。";
constexpr const char* RatsiExceptional1 = ";20シェスティ様は特別よ。;15あの若さで師団長だもの。";
constexpr const char* RatsiExceptional2 = ";20魔法の腕なら、;15誰もかなわないんじゃない？";
constexpr const char* RatsiJukaro = ";20前の師団長のジュカーロ様にも負けないって話よ。";
constexpr const char* RistiAssent = "そうよねえ。";
constexpr const char* RistiTitle1 = ";20【七術】って、;15七つの系統の魔法を極めた人の称号でしょう？";
constexpr const char* RistiTitle2 = ";20シェスティ様はその名を、;15先代から";
constexpr const char* RistiTitle3 = "受け継いだんですって。";
}  // namespace

// The calls only file commands while the talk builds, so their order here is the order in play.
// GossipOpening has already put up RistiPlate, which is why the first page needs no plate change.
void GossipStage0(const Gossip& g) {
  frame::Pose(g.risti, 11);
  Line(RistiErrand);
  // Unpose is filed between two lines of one page, which PosedPage cannot do since it returns the
  // figure only after its last line.
  frame::Unpose(g.risti, 13);
  Line(RistiOwnMagic);
  // This barrier keeps the pause and the gesture from starting while the lines before them are
  // still running.
  frame::Barrier();
  frame::Pause(20);
  frame::Gesture(g.risti, 9, 1);
  Line(RistiDoubt);
  frame::Barrier();
  WaitButton();
  ClearWindow();

  frame::PlateChange(RatsiPlate);
  Line(RatsiExceptional1);
  Line(RatsiExceptional2);
  PosedPage(g.ratsi, 11, {RatsiJukaro}, 13);

  frame::PlateChange(RistiPlate);
  frame::Pose(g.risti, 6);
  Line(RistiAssent);
  frame::Unpose(g.risti, 8);
  Line(RistiTitle1);
  Line(RistiTitle2);
  Line(RistiTitle3);
  WaitButton();
  ClearWindow();
}

}  // namespace niseScript::guild
