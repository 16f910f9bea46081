// The steps every script shares whatever its vocabulary: the waits that
// order the channels against each other, the message window's commands, the
// commands to event objects and actors (not filed, and reported once, when
// what they name is missing; see ScriptRun.h), and the yes/no question whose
// answers are lists of commands. Each answers the serial of what it filed
// (NoSerial when it filed nothing).
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TChoiceCommand;
class TEventActor;
class TEventCommand;
class TEventObject;

namespace niseScript {

// ---- waits ---------------------------------------------------------------------------
// Nothing filed later starts before every queue is idle.
uint32_t Barrier();
// Holds every later command back for the frames (the dispatcher runs it).
uint32_t Hold(uint16_t frames);
// Holds the channel's queue (2 the window, 4 the dispatcher, 6 the main
// queue) until the command of the serial is done; a NoSerial ends at once.
uint32_t WaitFor(uint32_t channel, uint32_t serial);
// The message window's queue is busy for frames + 1 frames.
uint32_t WindowWait(uint16_t frames);

// ---- the message window ------------------------------------------------------------------
// Kinds of TMessageWindowFadeCommand.
inline constexpr uint32_t WindowAndPlate = 0, WindowAlone = 1, PlateAlone = 2;
uint32_t Speaker(std::string_view plate);
uint32_t WindowFade(uint32_t kind, bool in);
// A text typed on the current line, then the next line.
uint32_t Line(std::string_view text);
// A text the next one continues on the same line.
uint32_t RunOn(std::string_view text);
// The lines in order.
void Lines(std::initializer_list<std::string_view> lines);
// The lines (one to four), the page mark and the clear.
void Page(std::initializer_list<std::string_view> lines);
// The page mark until confirm.
uint32_t WaitButton();
// The four lines cleared.
uint32_t ClearWindow();

// ---- event objects and actors ----------------------------------------------------------------
// The object's idle command becomes a wait for its motion (it keeps its
// current motion playing, and stops its routine, while its queue is empty).
void HoldInIdle(TEventObject* object);
// An actor of the object's model on the side (1 left, 0 right) whose idle
// command advances its animation; null without the object.
TEventActor* MakeActor(TEventObject* object, uint8_t side);
uint32_t SetMotion(TEventObject* object, uint32_t motion, uint8_t loop);
uint32_t PlayMotion(TEventObject* object, uint32_t motion, uint16_t count, uint8_t loop);
uint32_t WaitMotion(TEventObject* object);
// A 42-frame turn toward the position / to the point's facing.
uint32_t TurnToward(TEventObject* object, const D3DXVECTOR3& position);
uint32_t TurnToFacing(TEventObject* object, uint32_t pointId);
// Motion 3, then 4, until the object stands on the point.
uint32_t WalkTo(TEventObject* object, uint32_t pointId);
uint32_t ShowObject(TEventObject* object, bool show);
// The object's queue is busy for frames + 1 frames.
uint32_t ObjectWaits(TEventObject* object, uint16_t frames);
// The position of the object's frame (the origin without one).
D3DXVECTOR3 PositionOf(const TEventObject* object);
uint32_t ActorSlide(TEventActor* actor, bool in);
uint32_t ActorMotion(TEventActor* actor, uint32_t motion, uint16_t count, uint8_t loop);
uint32_t ActorSetMotion(TEventActor* actor, uint32_t motion, uint8_t loop);

// ---- older names of the facility scripts ------------------------------------------------------
// The hero animates its current motion while its queue is idle, and a queued
// switch to the looping standing motion. Without a hero object the script
// goes on unheld and the log names it.
void HoldHeroStanding(const char* script);
// Queues "はい" / "いいえ" under the question and the wait for the answer;
// the answers' lists are filled through the answer with Yes and No after this.
TChoiceCommand& QueueYesNoChoice(const std::string& question);
inline constexpr uint16_t Yes = 0;
inline constexpr uint16_t No = 1;
// Appends the command (taken in ownership) to the answer's list.
void AddAnswer(TChoiceCommand& choice, uint16_t answer, TEventCommand* command);

}  // namespace niseScript
