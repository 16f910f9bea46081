// Commands that animate and move the character of an event object, run by
// that object's queue a frame at a time: play, loop, hold, set and wait for a
// motion; turn toward a point or a direction; walk or move to a point; show
// or hide the object; vanish and reappear at an event point.
//
// The loop, the turn to a direction, the warp and a repeating walk put a
// fresh copy of themselves at the back of the object's background queue when
// they finish, so that a background queue filled with them is an endless
// circuit (the towns' crowds). Copies are never filed with the event manager.
//
// Motions used: 0 standing, 3 the start of the walk, 4 the walk loop, 27 a
// turn in place. A command for a missing object or one without a character
// logs "NotFound event object" and is done at once.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Event/TEventCommand.h"

class TCharacter;
class TCharacterControl;

class TCharacterCommand : public TEventCommand {
 public:
  explicit TCharacterCommand(TEventObject* eventObject);
  // Kept by the commands made from a point, for the filing log.
  static constexpr uint32_t NoPoint = 0xFFFFFFFF;
  uint32_t GetChannel() const override { return EventChannelObject; }
  TEventObject* GetEventObject() const override { return eventObject; }
  bool IsDone() override { return done; }

 protected:
  TCharacterControl& Control() const;
  // The motion the character's main mesh plays (0 without a mesh).
  uint32_t CurrentMotion() const;
  // A copy at the back of the object's background queue.
  void Requeue(TEventCommand* copy) const;
  // True, with the command done and the fault logged once, when it was made
  // for no object or (when it needs one) for an object without a character.
  bool Unusable(bool needsCharacter = true);

  TEventObject* eventObject;
  TCharacter* character;
};

// Plays the motion through `passes` times (0 acts as 1) and ends on the frame
// the last pass reaches its last frame.
class TPlayMotionCommand : public TCharacterCommand {
 public:
  TPlayMotionCommand(TEventObject* eventObject, uint32_t motion, uint16_t passes, uint8_t loop);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 protected:
  uint32_t motion;
  uint16_t passes;
  uint16_t passesDone = 0;
  uint8_t loop;
};

// As the play, then again from the background queue.
class TLoopMotionCommand : public TPlayMotionCommand {
 public:
  using TPlayMotionCommand::TPlayMotionCommand;
  bool Execute() override;
};

// Holds the motion at a frame for good (until the queue is cleared).
class TStopAnimationCommand : public TCharacterCommand {
 public:
  TStopAnimationCommand(TEventObject* eventObject, uint32_t motion, uint32_t frame);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint32_t motion;
  uint32_t frame;
};

// Steps whatever motion plays; answers done on the frame it reaches its end
// but never sets its done flag, so that it serves as an idle command.
class TWaitMotionCommand : public TCharacterCommand {
 public:
  using TCharacterCommand::TCharacterCommand;
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
};

// Switches the motion and the loop flag without stepping; instant.
class TSetMotionCommand : public TCharacterCommand {
 public:
  TSetMotionCommand(TEventObject* eventObject, uint32_t motion, uint8_t loop);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return Execute(); }

 private:
  uint32_t motion;
  uint8_t loop;
};

// Turns for 41 frames and snaps onto the direction on the 42nd.
class TTurnToPointCommand : public TCharacterCommand {
 public:
  // Toward a point: the horizontal direction to it, worked out on the first
  // frame. A point at the character's own x, z keeps the facing.
  TTurnToPointCommand(TEventObject* eventObject, float x, float y, float z);
  // To an event point's facing.
  TTurnToPointCommand(TEventObject* eventObject, uint32_t pointId);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

  static constexpr uint16_t TurnFrames = 40;

 private:
  uint8_t directionReady;
  D3DXVECTOR3 vector;
  uint16_t frameCounter = 0;
  uint32_t pointId = NoPoint;
};

// Turns for `frames` frames (0 and 1 snap at once), then snaps and repeats
// from the background queue.
class TTurnToDirectionCommand : public TCharacterCommand {
 public:
  TTurnToDirectionCommand(TEventObject* eventObject, float x, float y, float z, uint16_t frames);
  TTurnToDirectionCommand(TEventObject* eventObject, uint32_t pointId, uint16_t frames);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  D3DXVECTOR3 direction;
  uint16_t frames;
  uint16_t frameCounter = 0;
  uint32_t pointId = NoPoint;
};

// Walks (motions 3, then 4) to the target and ends exactly on it; waits
// standing while the hero stands close in front. With repeat it walks again
// from the background queue.
class TWalkToPointCommand : public TCharacterCommand {
 public:
  TWalkToPointCommand(TEventObject* eventObject, const D3DXVECTOR3& target, uint8_t repeat);
  TWalkToPointCommand(TEventObject* eventObject, uint32_t pointId, uint8_t repeat);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

  // Added to the two radii: how close the hero may stand in front.
  static constexpr float HeroMargin = 0.7f;

 private:
  D3DXVECTOR3 target;
  uint8_t repeat;
  uint32_t pointId = NoPoint;
};

// Moves with a start and a moving motion to the point, arriving by the
// horizontal distance; no hero check, no repeat.
class TMoveToPointCommand : public TCharacterCommand {
 public:
  TMoveToPointCommand(TEventObject* eventObject, uint32_t pointId, uint32_t startMotion, uint32_t movingMotion);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint32_t startMotion;
  uint32_t movingMotion;
  D3DXVECTOR3 target;
  uint32_t pointId;
};

// Shows (non-zero) or hides the object; instant.
class TShowEventObjectCommand : public TCharacterCommand {
 public:
  TShowEventObjectCommand(TEventObject* eventObject, uint8_t show);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return Execute(); }

 private:
  uint8_t show;
};

// Hidden, without trigger and out of the body separation for `frames` frames
// (0 acts as 1), then at the event point facing its direction; repeats from
// the background queue. The point is looked up when the warp ends.
class TWarpEventObjectCommand : public TCharacterCommand {
 public:
  TWarpEventObjectCommand(TEventObject* eventObject, uint16_t frames, uint32_t pointId);
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint16_t frames;
  uint16_t frameCounter = 0;
  uint8_t savedPushType;
  uint32_t pointId;
};
