// The pieces of the guild's talk body: each files its part of the scene in
// order while the body builds. Flags and items are read (and the request's
// flags written) while building, so a later talk sees them at once.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "Event/niseScript/Talk/ConversationFrame.h"

namespace niseScript::guild {

inline constexpr uint32_t Firin = 52002;
inline constexpr uint32_t Ratsi = 52005;
inline constexpr uint32_t Risti = 52006;
inline constexpr uint32_t ShestiPoint = 62001;
inline constexpr uint32_t ArestaPoint = 62004;
inline constexpr uint32_t LunardiPoint = 62008;

inline constexpr const char* HeroPlate = "ミルドーレ";
inline constexpr const char* RatsiPlate = "世間話好きのラッツィ";
inline constexpr const char* RistiPlate = "世間話好きのリスティ";

// The women's small talk counts its stages in this flag (shared with the
// tavern keeper's introduction, which moves it from 0 to 1).
inline constexpr uint32_t GossipStageFlag = 9004;
// The request's two halves, one per dungeon entrance floor.
inline constexpr uint32_t FirstFloorFlag = 9006;
inline constexpr uint32_t SecondFloorFlag = 9007;
inline constexpr uint32_t AfterQuakeFlag = 4;

// The two women's figures: A (ラッツィ) at the right, B (リスティ) at the left.
struct Gossip {
  TEventActor* ratsi = nullptr;
  TEventActor* risti = nullptr;
};

// A page the speaker's figure poses for and returns from: the pose, the
// lines, the unpose, the page mark and the clear.
void PosedPage(TEventActor* actor, uint32_t pose, std::initializer_list<std::string_view> lines, uint32_t unpose);

// The small talk with either woman: the opening, the stage the flag names,
// the closing.
void GossipTalk();
void GossipStage0(const Gossip& g);
void GossipStage1(const Gossip& g);
void GossipStage2(const Gossip& g);
void GossipStage3(const Gossip& g);
void GossipStage4(const Gossip& g);
void GossipStage5(const Gossip& g);

// The branches of the other talks, between the prologue and the epilogue.
void ShestiRequest(const frame::Conversation& talk);
void FirinGreeting(frame::Conversation& talk);
void ArestaQuestion(const frame::Conversation& talk);
void LunardiSilence();

}  // namespace niseScript::guild
