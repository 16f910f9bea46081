// The women on the sage seen in town and why he left them.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* RistiSeen1 = ";20そういえば、;15ジュカーロ様を見かけた人がいるの。";
constexpr const char* RistiSeen2 = ";20それも、;15このアビスターナでよ。";
constexpr const char* RistiSeen3 = ";20見間違いじゃないかって言われてるけど。";
constexpr const char* RistiWhy1 = ";20ゼメア教国の三賢者のお一人が、;15どうして";
constexpr const char* RistiWhy2 = "こんなところにいらっしゃるのかしら。";
constexpr const char* RatsiReason1 = ";20オルドラド王国の遺跡のことかもしれないわ。";
constexpr const char* RatsiReason2 = ";20あの方、;15古い王国の研究に熱心だったもの。";
constexpr const char* RatsiReason3 = ";20何か気になることがあるんでしょうね。";
constexpr const char* RistiRegret1 = ";20きっとそうね。";
constexpr const char* RistiRegret2 = ";20でも、;15あの方が師団を去られたのは";
constexpr const char* RistiRegret3 = "今でも残念でならないわ。";
}  // namespace

// GossipTalk has already moved the flag from 4 to 5 when this runs, so nothing here may depend on
// the flag still naming this stage.
void GossipStage4(const Gossip& g) {
  PosedPage(g.risti, 11, {RistiSeen1, RistiSeen2, RistiSeen3}, 13);
  // Risti goes on under the plate from the opening; only her figure's pose ended with the page
  // before.
  frame::Page({RistiWhy1, RistiWhy2});

  frame::PlateChange(RatsiPlate);
  frame::Page({RatsiReason1, RatsiReason2, RatsiReason3});

  frame::PlateChange(RistiPlate);
  // Page brings its own wait and clear, which meets GossipClosing's need for an emptied window.
  frame::Page({RistiRegret1, RistiRegret2, RistiRegret3});
}

}  // namespace niseScript::guild
