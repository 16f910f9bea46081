// The actor commands (the dispatcher's channel 1): play a motion through a
// number of passes, keep the animation running as an idle command, switch
// the motion at once, and slide the actor in toward the middle of the
// picture or out again.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"

class TActorCommand : public TEventCommand {
 public:
  explicit TActorCommand(TEventActor* actor) : actor(actor) {}
  uint32_t GetChannel() const override { return EventChannelActor; }
  TEventActor* GetActor() const override { return actor; }
  bool IsDone() override { return done; }

 protected:
  TEventActor* actor;
};

// Plays the motion `passes` times (0 acts as 1), continuing a motion that
// already plays from its current frame.
class TActorMotionCommand : public TActorCommand {
 public:
  TActorMotionCommand(TEventActor* actor, uint32_t motion, uint16_t passes, uint8_t loop)
      : TActorCommand(actor), motion(motion), passes(passes), loop(loop) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint32_t motion;
  uint16_t passes;
  uint8_t loop;
  uint16_t passesDone = 0;
};

// Done from the start, so that a queue drops it unrun; as the actor's idle
// command it advances the main mesh a frame with the actor's loop flag.
class TActorAnimateCommand : public TActorCommand {
 public:
  explicit TActorAnimateCommand(TEventActor* actor) : TActorCommand(actor) { done = true; }
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
};

// Restarts the motion from frame 0, also one that already plays; instant.
class TActorSetMotionCommand : public TActorCommand {
 public:
  TActorSetMotionCommand(TEventActor* actor, uint32_t motion, uint8_t loop)
      : TActorCommand(actor), motion(motion), loop(loop) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return Execute(); }

 private:
  uint32_t motion;
  uint8_t loop;
};

// Twenty frames and 2.3 in all: in fast then slow, out slow then fast.
class TActorSlideCommand : public TActorCommand {
 public:
  TActorSlideCommand(TEventActor* actor, uint8_t slideIn) : TActorCommand(actor), slideIn(slideIn) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

  static constexpr uint16_t Frames = 20;
  static constexpr float Unit = 0.010952381f;

 private:
  uint8_t slideIn;
  uint16_t framesLeft = Frames;
};
