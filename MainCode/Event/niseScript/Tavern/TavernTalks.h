// The pieces of the tavern's talk body: each files its person's part of the
// scene in order while the body builds, between the prologue and the
// body's common closing. Flags, money and items are read (and the lesson and
// menu flags written) while building, so a later talk sees them at once.
#pragma once

#include <cstdint>

#include "Event/niseScript/Talk/ConversationFrame.h"

namespace niseScript::tavern {

// Who the body knows, by the number it is started with (6xxxx: a talk point
// in front of the person numbered 10000 lower).
inline constexpr uint32_t Juo = 50001;
inline constexpr uint32_t Lisel = 50002;
inline constexpr uint32_t Sherad = 50003;
inline constexpr uint32_t DelgaPoint = 60005;
inline constexpr uint32_t VeroPoint = 60006;
inline constexpr uint32_t FaroggaPoint = 60007;
inline constexpr uint32_t GanzePoint = 60009;
inline constexpr uint32_t OrlanPoint = 60010;
inline constexpr uint32_t SanrariPoint = 60013;
inline constexpr uint32_t OwnerPoint = 60015;
inline constexpr uint32_t Ruby = 50017;
inline constexpr uint32_t Belf = 50021;
inline constexpr uint32_t HorusPoint = 60023;

inline constexpr const char* HeroPlate = "ミルドーレ";

// Story flags the tavern's people answer by.
inline constexpr uint32_t GuardianBeatenFlag = 3;
inline constexpr uint32_t AfterQuakeFlag = 4;
inline constexpr uint32_t BandWipedOutFlag = 5;

bool FlagSet(uint32_t id);
uint16_t FlagValue(uint32_t id);
void SetFlag(uint32_t id, uint16_t value);
// Two menus that take turns talk by talk: true for the first (the flag at
// 0), and the flag now names the other.
bool TakeMenuTurn(uint32_t flag);
// The partner plays the motion once, then loops the other (after the talk's
// last button wait and a barrier).
void LeaveInMotion(const frame::Conversation& talk, uint32_t once, uint32_t looping);

// The branches that flow into the body's closing.
void LiselTalk();
void SheradTalk();
void JuoTalk(const frame::Conversation& talk);
void DelgaTalk(const frame::Conversation& talk);
void VeroTopics(const frame::Conversation& talk);
void FaroggaBands();
void GanzeTalk(const frame::Conversation& talk);
void GanzeHire();
void OrlanLegends(const frame::Conversation& talk);
void SanrariTopics(const frame::Conversation& talk);
void BelfDrink();
void HorusMap(const frame::Conversation& talk);

// The branches that close their talk themselves.
void RubyTalk(frame::Conversation& talk);
// Makes the request board before it files anything; the prologue included.
void OwnerTalk();

}  // namespace niseScript::tavern
