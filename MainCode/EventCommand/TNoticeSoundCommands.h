// Main-queue commands of notices, sounds and flags. The notice and the
// environment sound take a frame each; the sound effect and the flag take
// effect as soon as they reach the front of the queue, so a run of them
// happens in one frame.
#pragma once

#include <cstdint>
#include <string>

#include "EventCommand/TGameStateCommands.h"

// Shown forced: it does not wait for a notice being shown.
class TNoticeCommand : public TMainQueueCommand {
 public:
  explicit TNoticeCommand(const std::string& text) : text(text) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  std::string text;
};

// Makes the file the scene's sound and plays it; an empty name stops it.
class TPlaySoundFileCommand : public TMainQueueCommand {
 public:
  explicit TPlaySoundFileCommand(const std::string& fileName) : fileName(fileName) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  std::string fileName;
};

class TPlaySoundCommand : public TMainQueueCommand {
 public:
  explicit TPlaySoundCommand(uint32_t seId) : seId(seId) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t seId;
};

class TSetGlobalFlagCommand : public TMainQueueCommand {
 public:
  TSetGlobalFlagCommand(uint32_t flagId, uint16_t value) : flagId(flagId), value(value) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t flagId;
  uint16_t value;
};
