/*
 * Drives an event object's character one frame per Execute call, mostly through its control: pick
 * a motion, step it, turn, and report whether the command is done. Each Execute first asks
 * Unusable, which ends commands that have nothing to act on. Counters and the done flag live in
 * the command, so one instance serves one run. The repeating commands therefore file a new
 * instance when they finish, and do so before or behind a check of done, so that a further call
 * does not file a second copy.
 */
#include "EventCommand/TCharacterCommands.h"

#include <cfloat>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornMesh8.h"

using vornSDK::VTL::smart_ptr;

namespace {

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Height is dropped, so a target on a slope or step does not tilt the facing.
D3DXVECTOR3 Horizontal(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return D3DXVECTOR3(to.x - from.x, 0.0f, to.z - from.z);
}

}  // namespace

// The character is looked up once, here; one given to the object later is not noticed by this
// command.
TCharacterCommand::TCharacterCommand(TEventObject* eventObject)
    : eventObject(eventObject), character(eventObject != nullptr ? eventObject->GetCharacter() : nullptr) {}

// Setting done also silences the log, so a command asked again on later frames reports its fault
// once.
bool TCharacterCommand::Unusable(bool needsCharacter) {
  if (eventObject != nullptr && (character != nullptr || !needsCharacter)) return false;
  if (!done) {
    // A script that names a missing object, or one without a character, goes on.
    vornSDK::Common::WriteLogLine(
        eventObject == nullptr
            ? std::string("NotFound event object: the command has none")
            : vornSDK::Common::MakeString("NotFound event object %u", static_cast<unsigned>(eventObject->GetNumber())));
  }
  done = true;
  return true;
}

TCharacterControl& TCharacterCommand::Control() const { return character->GetControl(); }

uint32_t TCharacterCommand::CurrentMotion() const {
  const vornSDK::DX8::CMesh8* mesh = character->GetMainMesh();
  return mesh == nullptr ? 0 : mesh->motion;
}

// The smart pointer takes over the raw pointer, so pass only a freshly allocated command and do
// not keep or delete it.
void TCharacterCommand::Requeue(TEventCommand* copy) const { eventObject->AddCommand(smart_ptr<TEventCommand>(copy), true); }

// ---- motions ---------------------------------------------------------------------------

TPlayMotionCommand::TPlayMotionCommand(TEventObject* eventObject, uint32_t motion, uint16_t passes, uint8_t loop)
    : TCharacterCommand(eventObject), motion(motion), passes(passes), loop(loop) {}

bool TPlayMotionCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  control.loopFlag = loop;
  control.SetMotion(motion);
  // StepMotion answers false at the end of a pass. With passes 3, two such ends raise passesDone
  // to 2 and the third sets done. With passes 0 the signed comparison is 0 < -1, so the first pass
  // is already the last.
  if (static_cast<int>(passesDone) < static_cast<int>(passes) - 1) {
    if (!control.StepMotion(loop != 0)) ++passesDone;
    return done;
  }
  if (!control.StepMotion(loop != 0)) done = true;
  return done;
}

bool TLoopMotionCommand::Execute() {
  if (Unusable()) return done;
  // The base call may run again after the end; comparing with the old flag files the copy only on
  // the change to done.
  const bool wasDone = done;
  TPlayMotionCommand::Execute();
  if (done && !wasDone) Requeue(new TLoopMotionCommand(eventObject, motion, passes, loop));
  return done;
}

TStopAnimationCommand::TStopAnimationCommand(TEventObject* eventObject, uint32_t motion, uint32_t frame)
    : TCharacterCommand(eventObject), motion(motion), frame(frame) {}

// Sets the same motion and frame on every call and never finishes by itself, so commands queued
// behind it wait.
bool TStopAnimationCommand::Execute() {
  if (Unusable()) return done;
  Control().SetMotion(motion);
  if (vornSDK::DX8::CMesh8* mesh = character->GetMainMesh()) mesh->SetFrame(frame);
  return false;
}

bool TWaitMotionCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  // Uses the loop flag already in the control, for instance the one a TSetMotionCommand left
  // there.
  return !control.StepMotion(control.loopFlag != 0);
}

TSetMotionCommand::TSetMotionCommand(TEventObject* eventObject, uint32_t motion, uint8_t loop)
    : TCharacterCommand(eventObject), motion(motion), loop(loop) {}

// IsDone runs this as well, so it may execute more than once; each run sets the same values.
bool TSetMotionCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  control.loopFlag = loop;
  control.SetMotion(motion);
  done = true;
  return done;
}

// ---- turns -----------------------------------------------------------------------------

TTurnToPointCommand::TTurnToPointCommand(TEventObject* eventObject, float x, float y, float z)
    : TCharacterCommand(eventObject), directionReady(0), vector(x, y, z) {}

// The facing is copied now, and directionReady 1 keeps Execute from treating it as a place to look
// at.
TTurnToPointCommand::TTurnToPointCommand(TEventObject* eventObject, uint32_t pointId)
    : TCharacterCommand(eventObject),
      directionReady(1),
      vector(GetEventManager()->GetEventPoint(pointId).direction),
      pointId(pointId) {}

bool TTurnToPointCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  if (directionReady == 0) {
    // From here on vector holds a unit direction instead of a point. A character at (0, 0, 0) and
    // a point at (3, 5, 4) give (3, 0, 4) with length 5, so (0.6, 0, 0.8). The length check
    // prevents a division by zero.
    const D3DXVECTOR3 toPoint = Horizontal(character->GetPosition(), vector);
    // A point straight above or below: the facing stays as it is.
    vector = Length(toPoint) > FLT_EPSILON ? toPoint / Length(toPoint) : character->GetDirection();
    directionReady = 1;
  }
  const uint32_t current = CurrentMotion();
  // A turn in place that is already playing is left alone; other motions give way to standing.
  if (current != 0 && current != 27) control.SetMotion(0);
  control.StepMotion(true);
  control.TurnToward(&vector, true, 1.0f);
  // The old count is compared: the 41st call sees 40 and goes on, the 42nd sees 41 and snaps.
  if (frameCounter++ > TurnFrames) {
    control.SetDirection(vector);
    done = true;
  }
  return done;
}

TTurnToDirectionCommand::TTurnToDirectionCommand(TEventObject* eventObject, float x, float y, float z,
                                                 uint16_t frames)
    : TCharacterCommand(eventObject), direction(x, y, z), frames(frames) {}

TTurnToDirectionCommand::TTurnToDirectionCommand(TEventObject* eventObject, uint32_t pointId, uint16_t frames)
    : TCharacterCommand(eventObject),
      direction(GetEventManager()->GetEventPoint(pointId).direction),
      frames(frames),
      pointId(pointId) {}

bool TTurnToDirectionCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  control.SetMotion(0);
  control.StepMotion(true);
  control.TurnToward(&direction, true, 1.0f);
  // The count is raised before the test, so with frames 3 two calls return early and the third
  // snaps; 0 or 1 snaps on the first.
  if (++frameCounter < frames) return done;
  if (!done) {
    control.SetDirection(direction);
    // The copy carries the direction itself, so it does not look the event point up again.
    Requeue(new TTurnToDirectionCommand(eventObject, direction.x, direction.y, direction.z, frames));
  }
  done = true;
  return done;
}

// ---- walks -----------------------------------------------------------------------------

TWalkToPointCommand::TWalkToPointCommand(TEventObject* eventObject, const D3DXVECTOR3& target, uint8_t repeat)
    : TCharacterCommand(eventObject), target(target), repeat(repeat) {}

TWalkToPointCommand::TWalkToPointCommand(TEventObject* eventObject, uint32_t pointId, uint8_t repeat)
    : TCharacterCommand(eventObject),
      target(GetEventManager()->GetEventPoint(pointId).position),
      repeat(repeat),
      pointId(pointId) {}

bool TWalkToPointCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  const D3DXVECTOR3 position = character->GetPosition();
  if (TCharacter* hero = GetEventManager()->GetHero()) {
    const D3DXVECTOR3 toHero = hero->GetPosition() - position;
    const float distance = Length(toHero);
    // With radii 0.5 and 0.5 the limit is 1.7, so a hero 1.5 away blocks the walk if in front. The
    // dot product is positive only on the facing side; a hero beside or behind does not stop it.
    if (character->GetRadius() + hero->GetRadius() + HeroMargin > distance) {
      D3DXVECTOR3 unit;
      D3DXVec3Normalize(&unit, &toHero);
      const D3DXVECTOR3 facing = character->GetDirection();
      if (D3DXVec3Dot(&unit, &facing) > 0.0f) {
        // Standing also resets the walk: once the way is free the motion is neither 3 nor 4, so it
        // begins again with 3.
        control.SetMotion(0);
        control.StepMotion(true);
        return done;
      }
    }
  }
  uint32_t remembered = CurrentMotion();
  if (remembered != 3 && remembered != 4) {
    control.SetMotion(3);
    remembered = 3;
  }
  const D3DXVECTOR3 way = Horizontal(position, target);
  // Directly above or below the target there is no horizontal way to turn to, so the facing is
  // kept.
  if (Length(way) > FLT_EPSILON) control.TurnToward(&way, true, 1.0f);
  if (!control.StepMotion(true) && remembered == 3) control.SetMotion(4);
  D3DXVECTOR3& displacement = *character->GetDisplacement();
  // The remaining distance counts height too. With 0.2 left and a step of 0.3, the step is cut to
  // the exact remainder, which prevents overshooting and turning back.
  if (Length(target - position) < Length(displacement)) {
    displacement = target - position;
    if (!done && repeat != 0) Requeue(new TWalkToPointCommand(eventObject, target, 1));
    done = true;
  }
  return done;
}

TMoveToPointCommand::TMoveToPointCommand(TEventObject* eventObject, uint32_t pointId, uint32_t startMotion,
                                         uint32_t movingMotion)
    : TCharacterCommand(eventObject),
      startMotion(startMotion),
      movingMotion(movingMotion),
      target(GetEventManager()->GetEventPoint(pointId).position),
      pointId(pointId) {}

// Works like the walk, but with the caller's two motions: the moving one takes over when the start
// motion reaches its end.
bool TMoveToPointCommand::Execute() {
  if (Unusable()) return done;
  TCharacterControl& control = Control();
  const D3DXVECTOR3 position = character->GetPosition();
  uint32_t remembered = CurrentMotion();
  if (remembered != startMotion && remembered != movingMotion) {
    control.SetMotion(startMotion);
    remembered = startMotion;
  }
  const D3DXVECTOR3 way = Horizontal(position, target);
  if (Length(way) > FLT_EPSILON) control.TurnToward(&way, true, 1.0f);
  if (!control.StepMotion(true) && remembered == startMotion) control.SetMotion(movingMotion);
  D3DXVECTOR3& displacement = *character->GetDisplacement();
  // Arrival ignores height, but the last step includes it: with 0.2 left horizontally, 1 in height
  // and a step of 0.3, the character covers all of it in this frame.
  if (Length(displacement) > Length(way)) {
    displacement = target - position;
    done = true;
  }
  return done;
}

// ---- showing and warping ---------------------------------------------------------------

TShowEventObjectCommand::TShowEventObjectCommand(TEventObject* eventObject, uint8_t show)
    : TCharacterCommand(eventObject), show(show) {}

bool TShowEventObjectCommand::Execute() {
  // Showing and hiding need only the object, so one without a character is accepted.
  if (Unusable(false)) return done;
  if (show != 0) {
    eventObject->Show();
  } else {
    eventObject->Hide();
  }
  done = true;
  return done;
}

// At least one frame is needed because the counter is raised before it is compared for equality; 0
// would match only after the 16-bit counter wrapped. The body rank is saved here, not when the
// warp starts.
TWarpEventObjectCommand::TWarpEventObjectCommand(TEventObject* eventObject, uint16_t frames, uint32_t pointId)
    : TCharacterCommand(eventObject),
      frames(frames < 1 ? 1 : frames),
      savedPushType(character != nullptr ? character->GetBodyRank() : 0),
      pointId(pointId) {}

bool TWarpEventObjectCommand::Execute() {
  if (Unusable()) return done;
  // Done on the first call only; with frames 1 the same call goes on to bring the object back.
  if (frameCounter == 0) {
    character->SetBodyRank(TCharacter::RankNone);
    eventObject->Hide();
    eventObject->DisableTrigger();
  }
  if (++frameCounter != frames) return done;
  // The rank must be restored before the copy below is built, because its constructor saves the
  // current rank; otherwise the next round would restore RankNone.
  character->SetBodyRank(savedPushType);
  eventObject->Show();
  eventObject->EnableTrigger();
  const EventPoint& point = GetEventManager()->GetEventPoint(pointId);
  character->SetPosition(point.position);
  Control().SetDirection(point.direction);
  if (!done) Requeue(new TWarpEventObjectCommand(eventObject, frames, pointId));
  done = true;
  return done;
}

void TWaitMotionCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject);
}

void TPlayMotionCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(motion).Number(passes).Number(loop);
}

void TStopAnimationCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(motion).Number(frame);
}

void TSetMotionCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(motion).Number(loop);
}

// Made from coordinates, the note shows the point before the first frame and the worked-out
// direction after it; made from an event point, it shows the number.
void TTurnToPointCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject);
  if (pointId != NoPoint) note.Number(pointId); else note.Vector(vector);
}

void TTurnToDirectionCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject);
  if (pointId != NoPoint) note.Number(pointId); else note.Vector(direction);
  note.Number(frames);
}

// Copies filed for a repeat are built from the position, so they would be described by
// coordinates, not by a point number.
void TWalkToPointCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject);
  if (pointId != NoPoint) note.Number(pointId); else note.Vector(target);
  note.Number(repeat);
}

void TMoveToPointCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(pointId).Number(startMotion).Number(movingMotion);
}

void TShowEventObjectCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(show);
}

void TWarpEventObjectCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(frames).Number(pointId);
}
