// The women on the rumour about Firin and Shesti.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiPrettier = ";20ねえ、;15最近フィリン様、;15きれいになったと思わない？";
constexpr const char* RistiRumour = ";20シェスティ様との噂、;15本当なのかしら。";
constexpr const char* RatsiHum = ";20うーん、;5、;5、;15";
constexpr const char* RatsiView1 = ";20噂は噂でしょ。;15でも、;15あの二人なら";
constexpr const char* RatsiView2 = "ありえない話じゃないわね。";
constexpr const char* RistiAgree = ";20でしょう？;15私もそう思うの。";
// The title breaks over the two lines just after its first word.
constexpr const char* RistiPair1 = ";20【七術】のシェスティ様と、;15【精霊";
constexpr const char* RistiPair2 = "】のフィリン様。;15これ以上のお似合いはないわ。";
constexpr const char* RistiPair3 = ";20師団長どうし、;15本当に理想の二人よね。";
}  // namespace

void GossipStage1(const Gossip& g) {
  PosedPage(g.risti, 11, {RistiPrettier, RistiRumour}, 13);

  frame::PlateChange(RatsiPlate);
  frame::Pose(g.ratsi, 6);
  Line(RatsiHum);
  frame::Unpose(g.ratsi, 8);
  Lines({RatsiView1, RatsiView2});
  WaitButton();
  ClearWindow();

  frame::PlateChange(RistiPlate);
  frame::Page({RistiAgree, RistiPair1, RistiPair2, RistiPair3});
}

}  // namespace niseScript::guild
