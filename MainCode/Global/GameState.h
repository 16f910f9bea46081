// The option and state values of the running game, shared by the shell, the
// field loops, the characters, the events and the menus (all on the main
// thread). The start-up settings give them their first values, the new-game
// reset puts them back, and the save file keeps the day counter, the two option
// bytes and the play time.
#pragma once

#include <cstdint>
#include <string>

class TMainClass;
namespace vornSDK::AppFrame {
class CGameWnd;
}  // namespace vornSDK::AppFrame

// The one application object, set by its constructor and cleared by its
// destructor; not owned.
extern TMainClass* MainObject;
// The same object as the SDK's game window, for the parts below the
// application object that push loops on its stack.
extern vornSDK::AppFrame::CGameWnd* MainWindow;

// Minimap display: 0 fixed, 1 rotating, 2 off.
extern uint8_t MinimapMode;
// Help window display: 1 on, 0 off.
extern uint8_t HelpFlag;
// Set by the hero's states when the pause menu is asked for; cleared when a
// field menu closes.
extern uint8_t MenuRequestFlag;
// Freezes the field (menus, event skips, events that stop the field).
extern uint8_t FieldStopFlag;
// Which field loop runs: 0 the dungeon loop, 1 the town loop, 3 the loading
// loop. The interface and many game parts branch on it.
extern uint32_t FieldKind;
inline constexpr uint32_t DungeonFieldKind = 0;
// A latch of the field loops' held-button handling, read by a hero state.
extern uint8_t HeldButtonLatch;
// Cleared while a menu or service screen is open; the field loops act on their
// own input only while it is set.
extern uint8_t FieldControlFlag;
// Set by the hero's death; while set no hits are tested, the charge buttons
// grade 0 and the extra dungeon's clock stands still.
extern uint8_t GameOverFlag;
// While clear the field loops refuse to open the map.
extern uint8_t MapAllowedFlag;
// Set when a dungeon or town loop starts.
extern uint8_t FieldEnteredFlag;
// Set by the training script, cleared when a field loop starts.
extern uint8_t TrainingFlag;
// While clear the item menu offers item 999 for discarding only.
extern uint8_t ReturnItemFlag;
// The remembered return point, stored by the transporter: its map (empty for
// none), whether it was stored in a town (the scene kind then), and the
// hero's position and facing there. It is not saved.
extern std::string ReturnPointMapName;
extern uint32_t ReturnPointIsTown;
extern float ReturnPointPosition[3];
extern float ReturnPointDirection[3];
// Set by the dungeon loop when it is built; the loading loop clears it when it
// takes the town request that follows a dungeon.
extern uint8_t BackFromDungeonFlag;
// The place name last shown in the notice banner by the dungeon loop.
extern std::string ShownPlaceName;

// Days passed: one more for each night's rest.
extern uint32_t DayCounter;
// Milliseconds of play up to the last save or load.
extern uint32_t PlayTime;
// The play-clock reading from which the running play time counts.
extern uint32_t PlayTimeStart;

// Movement tuning read by the hero's and the monsters' states.
extern float MoveUnit;           // distance a frame for one point of speed; the first step of a fall
extern float FallAcceleration;   // added to the fall step each further frame of a fall
extern float JumpDivisor;
extern float JumpFrameDivisor;
extern float MotionFrameFactor;
extern uint16_t MotionFrameMargin;

// The thread id of the thread observer that services the music streams.
extern uint32_t ThreadObserverId;

// The values both the start and a new game begin with: the minimap mode, the
// help, menu-request, stop and game-over flags, the held-button latch, the
// field-control flag, and no return point.
void SetPlayStateStartValues();
// Those and the map-allowed, field-entered and training flags and the shown
// place name, as the start-up settings load sets them.
void SetOptionAndStateStartValues();

// The play time including the running part since PlayTimeStart.
uint32_t GetCurrentPlayTime();
