/*
 * Defines the shared state with its program-start values and two nested resets:
 * SetOptionAndStateStartValues first runs SetPlayStateStartValues, then resets four more values.
 * Neither touches the field kind, the day counter, the play time or the movement tuning.
 */
#include "Global/GameState.h"

#include "Global/BarnHelp.h"
#include "Global/PlayClock.h"

TMainClass* MainObject = nullptr;
vornSDK::AppFrame::CGameWnd* MainWindow = nullptr;

uint8_t MinimapMode = 0;
uint8_t HelpFlag = 1;
uint8_t MenuRequestFlag = 0;
uint8_t FieldStopFlag = 0;
uint32_t FieldKind = 0;
uint8_t HeldButtonLatch = 0;
uint8_t FieldControlFlag = 1;
uint8_t GameOverFlag = 0;
uint8_t MapAllowedFlag = 1;
uint8_t FieldEnteredFlag = 0;
uint8_t TrainingFlag = 0;
uint8_t ReturnItemFlag = 1;
uint8_t BarnHelpPending = 1;
std::string ReturnPointMapName;
uint32_t ReturnPointIsTown = 0;
float ReturnPointPosition[3] = {0, 0, 0};
float ReturnPointDirection[3] = {0, 0, 0};
uint8_t BackFromDungeonFlag = 0;
std::string ShownPlaceName;

uint32_t DayCounter = 0;
uint32_t PlayTime = 0;
uint32_t PlayTimeStart = 0;

float MoveUnit = 0.007f;
float FallAcceleration = 0.0002f;
float JumpDivisor = 4.0f;
float JumpFrameDivisor = 3.0f;
float MotionFrameFactor = 1.0f;
uint16_t MotionFrameMargin = 10;

uint32_t ThreadObserverId = 0;

void SetPlayStateStartValues() {
  MinimapMode = 0;
  HelpFlag = 1;
  MenuRequestFlag = 0;
  FieldStopFlag = 0;
  HeldButtonLatch = 0;
  FieldControlFlag = 1;
  GameOverFlag = 0;
  // The empty name alone marks that there is no return point; the position, direction and town
  // value keep their old contents.
  ReturnPointMapName.clear();
}

void SetOptionAndStateStartValues() {
  SetPlayStateStartValues();
  MapAllowedFlag = 1;
  FieldEnteredFlag = 0;
  TrainingFlag = 0;
  ShownPlaceName.clear();
}

// Unsigned subtraction stays right when the clock wraps once: a start of 4294967290 and a reading
// of 4 give 10, so a PlayTime of 5000 yields 5010. Code that stores this result in PlayTime must
// also move PlayTimeStart, or the running part counts twice.
uint32_t GetCurrentPlayTime() { return PlayTime + (GetPlayClock() - PlayTimeStart); }
