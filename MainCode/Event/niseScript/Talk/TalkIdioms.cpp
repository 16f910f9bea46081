/*
 * Files the fixed frame of a conversation: an opening that finds both objects, makes their actors
 * and brings in the window, gestures in between, and a closing that takes actors and window away
 * again. TalkOpening comes first, since the Talk it returns carries the actors the other calls
 * need. Barriers cut the filed commands into steps: those between two barriers may overlap, those
 * on either side may not.
 */
#include "Event/niseScript/Talk/TalkIdioms.h"

#include "Event/TEventCommand.h"
#include "Event/TEventObject.h"

namespace niseScript::talk {

Talk TalkOpening(uint32_t speakerNumber, std::string_view plate, const OpeningOptions& options) {
  Talk talk;
  talk.hero = FindObject(0);
  talk.speaker = FindObject(speakerNumber);
  HoldInIdle(talk.hero);
  HoldInIdle(talk.speaker);
  SetMotion(talk.hero, 0, 1);
  talk.H = MakeActor(talk.hero, 1);
  talk.T = MakeActor(talk.speaker, 0);
  if (options.actorStance) {
    ActorSetMotion(talk.H, 0, 1);
    ActorSetMotion(talk.T, 0, 1);
  }
  // PositionOf answers the origin for a missing speaker, so without this test the hero would turn
  // toward the point (0, 0, 0).
  if (options.heroTurn && talk.speaker != nullptr) TurnToward(talk.hero, PositionOf(talk.speaker));
  if (options.speakerMotion) PlayMotion(talk.speaker, *options.speakerMotion, 1, 0);
  Barrier();
  ActorSlide(talk.H, true);
  talk.slideInSerial = ActorSlide(talk.T, true);
  Speaker(plate);
  WindowFade(WindowAndPlate, true);
  if (options.endsWithWaitFor) {
    // Holds just the window's queue, where a barrier would hold everything. Without a speaker the
    // serial is NoSerial and the wait ends at once.
    WaitFor(EventChannelMessage, talk.slideInSerial);
  } else {
    Barrier();
  }
  return talk;
}

void Gesture(const Talk& talk, uint32_t motion) {
  Barrier();
  ActorMotion(talk.T, motion, 1, 0);
  Barrier();
}

void GestureAndBack(const Talk& talk, uint32_t motion) {
  Barrier();
  ActorMotion(talk.T, motion, 1, 0);
  ActorSetMotion(talk.T, 0, 1);
  Barrier();
}

void TalkClosing(const Talk& talk, const ClosingOptions& options) {
  Barrier();
  ActorSlide(talk.H, false);
  ActorSlide(talk.T, false);
  Barrier();
  // PlateOnly leaves the window up and WindowOnly leaves the plate; finalBarrier makes what
  // follows wait for the fade.
  switch (options.fade) {
    case ClosingWindow::Both:
      WindowFade(WindowAndPlate, false);
      break;
    case ClosingWindow::PlateOnly:
      WindowFade(PlateAlone, false);
      break;
    case ClosingWindow::WindowOnly:
      WindowFade(WindowAlone, false);
      break;
  }
  if (options.finalBarrier) Barrier();
}

TChoiceCommand& YesNoChoice(const std::string& question) { return QueueYesNoChoice(question); }

}  // namespace niseScript::talk
