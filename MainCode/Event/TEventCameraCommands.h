// The event camera's commands. The on and off switches run in the main queue;
// the others in the camera's own queue, which runs only while the camera is
// on: placing the eye or the look-at point at once, moving both in equal
// steps over a number of frames, and shaking both up and down in a
// three-frame rhythm that fades with the square of the frames left and ends
// exactly where it started.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Event/TEventCommand.h"

class TEventCameraOnCommand : public TEventCommand {
 public:
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
};

// From the next frame the field loops run their own camera again.
class TEventCameraOffCommand : public TEventCommand {
 public:
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
};

// Instant; nothing when the camera is gone by then.
class TSetCameraEyeCommand : public TEventCommand {
 public:
  explicit TSetCameraEyeCommand(const D3DXVECTOR3& position) : position(position) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelCamera; }
  bool IsDone() override { return Execute(); }

 private:
  D3DXVECTOR3 position;
};

class TSetCameraTargetCommand : public TEventCommand {
 public:
  explicit TSetCameraTargetCommand(const D3DXVECTOR3& position) : position(position) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelCamera; }
  bool IsDone() override { return Execute(); }

 private:
  D3DXVECTOR3 position;
};

// Plays the sound effect (0 for none) on its first frame.
class TShakeCameraCommand : public TEventCommand {
 public:
  TShakeCameraCommand(float amplitude, uint16_t frames, uint32_t seId)
      : amplitude(amplitude), framesLeft(frames), frames(frames), seId(seId) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelCamera; }
  bool IsDone() override { return done; }

 private:
  float amplitude;
  uint16_t framesLeft;
  uint16_t frames;
  uint32_t seId;
  D3DXVECTOR3 savedEye{0, 0, 0};
  D3DXVECTOR3 savedTarget{0, 0, 0};
};

// A frame count below 1 acts as 1: both points reach their destinations in
// one frame.
class TMoveCameraCommand : public TEventCommand {
 public:
  TMoveCameraCommand(const D3DXVECTOR3& eyeDestination, const D3DXVECTOR3& targetDestination, uint16_t frames)
      : eyeStep(eyeDestination), targetStep(targetDestination), framesLeft(frames < 1 ? 1 : frames) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelCamera; }
  bool IsDone() override { return done; }

 private:
  // The destinations until the first frame turns them into the steps.
  D3DXVECTOR3 eyeStep;
  D3DXVECTOR3 targetStep;
  uint16_t framesLeft;
  uint8_t started = 0;
};
