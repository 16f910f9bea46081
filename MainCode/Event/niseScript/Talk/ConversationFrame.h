// The town conversations' blocks (the tavern's and the guild's bodies, the
// story's last scenes): the two figures who talk, the window under a name
// plate, pages, plate changes, poses and gestures, the topic menu and the
// closing. A body builds them in order; nothing plays while it builds.
//
//   using namespace niseScript;
//   ScriptRun run("Bar");
//   frame::Conversation talk = frame::Prologue(frame::PartnerNumber(number));
//   frame::Opening("カル");
//   frame::Page({";20...", "..."});
//   frame::PlateChange("ミルドーレ");
//   frame::Gesture(talk.heroActor, 9, 1);
//   frame::LastPage({"..."});
//   frame::Epilogue(talk);
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"

class TChoiceCommand;

namespace niseScript::frame {

// A number of 60000 or more is a second talk point of the person 10000
// lower; any other number stands for itself.
uint32_t PartnerNumber(uint32_t number);

// The roles while a body builds (null where the map lacks them).
struct Conversation {
  TEventObject* hero = nullptr;
  TEventObject* partner = nullptr;
  TEventActor* heroActor = nullptr;     // side 1, the left
  TEventActor* partnerActor = nullptr;  // side 0, the right
  D3DXVECTOR3 savedFacing{0, 0, 1};     // the partner's, read by FaceTheHero
};

// Both hold their motion while idle, the two figures animate while idle;
// filed: the hero standing, a barrier, the hero's turn toward the partner
// and both figures sliding in.
Conversation Prologue(uint32_t partnerNumber);
// Plate, window open, barrier.
void Opening(std::string_view plate);
inline uint32_t WindowOpen() { return WindowFade(WindowAndPlate, true); }
inline uint32_t WindowClose() { return WindowFade(WindowAndPlate, false); }
// One to four lines, the page mark and the clear.
using niseScript::Page;
// The lines and the page mark; the epilogue's clear follows.
void LastPage(std::initializer_list<std::string_view> lines);
// A text the next one continues on the same line.
inline uint32_t ContinuedLine(std::string_view text) { return RunOn(text); }
// The old plate out, 20 frames, the name, the plate in (the window stays).
void PlateChange(std::string_view plate);
using niseScript::Barrier;
inline uint32_t Pause(uint16_t frames) { return Hold(frames); }
// The partner turns to the hero; its facing now is kept for TurnBack.
void FaceTheHero(Conversation& talk);
// The partner turns back to the facing kept by FaceTheHero.
void TurnBack(const Conversation& talk);
// Barrier, the motion once (held), barrier.
void Pose(TEventActor* actor, uint32_t motion);
// Barrier, the motion once, back to the looping motion 0, barrier.
void Unpose(TEventActor* actor, uint32_t motion);
// Barrier, the motion the times (looping), back to motion 0; no barrier
// after, so the next lines type while the figure gestures.
void Gesture(TEventActor* actor, uint32_t motion, uint16_t times);
// The choice and the dispatcher's wait for it; fill each option's list
// with AddAnswer (option 0 to 2) after this. "" as the third label offers
// two options.
TChoiceCommand& ChoiceFrame(const std::string& question, const std::string& option0, const std::string& option1,
                            const std::string& option2);
// Clear, barrier, both figures out, barrier, window close.
void Epilogue(const Conversation& talk);

}  // namespace niseScript::frame
