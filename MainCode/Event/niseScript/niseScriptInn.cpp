// The inn and the save point.
#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/SceneSteps.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TGameStateCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "EventCommand/TSaveLoadCommands.h"

namespace niseScript {

namespace {

constexpr uint32_t NightSe = 100;
constexpr uint32_t SavedSe = 27;
// Story stages (set elsewhere) and the dreams already seen.
constexpr uint32_t FirstDreamStageFlag = 1;
constexpr uint32_t SecondDreamStageFlag = 5;
constexpr uint32_t FirstDreamSeenFlag = 200;
constexpr uint32_t SecondDreamSeenFlag = 201;

// The bare window (no plate) over the standing hero, then the question. The
// window is drawn beneath a town's interface, so the darkening covers it.
TChoiceCommand& QueueQuestion(const char* script, const std::string& question) {
  GetMessageWindow()->drawOrderFlag = true;
  HoldHeroStanding(script);
  Barrier();
  Queue(new TMessageWindowFadeCommand(1, 1));
  Barrier();
  return QueueYesNoChoice(question);
}

// Both answers begin by taking the question away with the window.
void AddWindowOut(TChoiceCommand& choice, uint16_t answer) {
  AddAnswer(choice, answer, new TClearMessageCommand());
  AddAnswer(choice, answer, new TWaitCommand(EventChannelBarrier, 0));
  AddAnswer(choice, answer, new TMessageWindowFadeCommand(1, 0));
}

void AddDarkening(TChoiceCommand& choice) { AddAnswer(choice, Yes, new TScreenFadeCommand(0, 1.0f, 0.05f, 1)); }

void AddLightening(TChoiceCommand& choice) { AddAnswer(choice, Yes, new TScreenFadeCommand(1, 0.0f, 0.05f, 0)); }

// The rest, then the dream map entered as a town; the screen stays dark for
// the dream's own scene to lift.
void AddDream(TChoiceCommand& choice, uint32_t seenFlag, const char* map) {
  AddAnswer(choice, Yes, new TRestOvernightCommand());
  AddAnswer(choice, Yes, new TSetGlobalFlagCommand(seenFlag, 1));
  AddAnswer(choice, Yes, new TChangeSceneCommand(SceneLeaveField, "", 0));
  AddAnswer(choice, Yes, new TChangeSceneCommand(SceneTown, map, 0));
}

}  // namespace

void Inn(uint32_t, std::string) {
  TChoiceCommand& choice = QueueQuestion("Inn", "休みますか？");
  AddWindowOut(choice, Yes);
  AddDarkening(choice);
  // The flags are read now: the night is fixed before the answer.
  const TEventManager& events = *GetEventManager();
  if (events.GetGlobalFlag(FirstDreamStageFlag) == 1 && events.GetGlobalFlag(FirstDreamSeenFlag) == 0) {
    AddDream(choice, FirstDreamSeenFlag, "dream_00.bmap");
  } else if (events.GetGlobalFlag(SecondDreamStageFlag) == 1 && events.GetGlobalFlag(SecondDreamSeenFlag) == 0) {
    AddDream(choice, SecondDreamSeenFlag, "dream_01.bmap");
  } else {
    AddAnswer(choice, Yes, new TWaitCommand(EventChannelDispatch, 80));
    AddAnswer(choice, Yes, new TPlaySoundCommand(NightSe));
    AddAnswer(choice, Yes, new TRestOvernightCommand());
    AddAnswer(choice, Yes, new TWaitCommand(EventChannelDispatch, 40));
    AddLightening(choice);
  }
  AddWindowOut(choice, No);
}

// The save's own notices tell a failure; the sound and the lightening follow
// either way.
void SavePoint(uint32_t, std::string) {
  TChoiceCommand& choice = QueueQuestion("SavePoint", "セーブしますか？");
  AddWindowOut(choice, Yes);
  AddDarkening(choice);
  AddAnswer(choice, Yes, new TSaveGameCommand());
  AddAnswer(choice, Yes, new TPlaySoundCommand(SavedSe));
  AddAnswer(choice, Yes, new TWaitCommand(EventChannelDispatch, 40));
  AddLightening(choice);
  AddWindowOut(choice, No);
}

}  // namespace niseScript
