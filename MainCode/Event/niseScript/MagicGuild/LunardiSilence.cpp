// Lunardi does not answer: silence, a puzzled look, then he dozes off.
#include "Event/niseScript/MagicGuild/GuildTalks.h"

namespace niseScript::guild {

namespace {
constexpr const char* LunardiPlate = "無愛想なルナルディ";
constexpr const char* Silence = ";20、;5、;5、;5。";
constexpr const char* Puzzled = ";20？";
constexpr const char* Snoring = ";20、;5、;5、;5Ｚ;5Ｚ;5Ｚ;5。";
}  // namespace

void LunardiSilence() {
  frame::Opening(LunardiPlate);
  frame::Page({Silence});
  frame::Page({Puzzled});
  frame::Page({Snoring});
}

}  // namespace niseScript::guild
