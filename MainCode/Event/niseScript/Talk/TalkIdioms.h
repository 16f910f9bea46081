// The town and facility scripts' conversation: the talk opening, pages,
// gestures, the talk closing and the yes/no choice, with the waits barrier,
// hold and wait-for. H is the hero's actor (side 1), T the speaker's (side 0).
//
//   using namespace niseScript;
//   ScriptRun run("Domiumu");
//   talk::Talk t = talk::TalkOpening(number, "切れ者のジウバ", {.heroTurn = true});
//   talk::Page({";20...", "..."});
//   talk::GestureAndBack(t, 11);
//   TChoiceCommand& choice = talk::YesNoChoice("...？");
//   AddAnswer(choice, Yes, new TClearMessageCommand());
//   talk::Page({"..."});
//   talk::TalkClosing(t);
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"

class TChoiceCommand;

namespace niseScript::talk {

struct Talk {
  TEventObject* hero = nullptr;
  TEventObject* speaker = nullptr;
  TEventActor* H = nullptr;
  TEventActor* T = nullptr;
  uint32_t slideInSerial = NoSerial;  // T's slide-in
};

// The optional steps of the opening.
struct OpeningOptions {
  bool actorStance = false;              // both actors set to the looping motion 0
  bool heroTurn = false;                 // the hero turns to face the speaker
  std::optional<uint32_t> speakerMotion;  // the speaker plays it once
  bool endsWithWaitFor = false;          // the first line waits for T's slide-in (else a barrier)
};

// Both hold in idle, the hero stands, H and T animate while idle, the
// options, a barrier, both slide in, the plate, the window in, the end.
Talk TalkOpening(uint32_t speakerNumber, std::string_view plate, const OpeningOptions& options = {});

using niseScript::Barrier;
using niseScript::Hold;
using niseScript::Line;
using niseScript::WaitFor;
// The lines (at most four), the page mark and the clear.
using niseScript::Page;
// Barrier, T plays the motion once (held), barrier.
void Gesture(const Talk& talk, uint32_t motion);
// The same, T back in the looping motion 0 before the second barrier.
void GestureAndBack(const Talk& talk, uint32_t motion);

enum class ClosingWindow { Both, PlateOnly, WindowOnly };
struct ClosingOptions {
  ClosingWindow fade = ClosingWindow::Both;
  bool finalBarrier = false;
};
// Barrier, H and T slide out, barrier, the window (and plate) out.
void TalkClosing(const Talk& talk, const ClosingOptions& options = {});

// "はい" / "いいえ" and the dispatcher's wait; fill the lists with AddAnswer
// (Yes, No) afterwards.
TChoiceCommand& YesNoChoice(const std::string& question);

}  // namespace niseScript::talk
