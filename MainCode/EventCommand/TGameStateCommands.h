// Main-queue commands that change the game's state, each done in one frame
// except the screen fade, which moves the interface's fade value a step a
// frame.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventCommand.h"

// A command of the main queue that answers IsDone with its done flag.
class TMainQueueCommand : public TEventCommand {
 public:
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
};

// Leaves the scene request with the event manager.
class TChangeSceneCommand : public TMainQueueCommand {
 public:
  TChangeSceneCommand(uint32_t sceneCode, const std::string& mapName, uint32_t entry)
      : sceneCode(sceneCode), mapName(mapName), entry(entry) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint32_t sceneCode;
  std::string mapName;
  uint32_t entry;
};

// Writes the global stop flag.
class TSetPauseCommand : public TMainQueueCommand {
 public:
  explicit TSetPauseCommand(uint8_t value) : value(value) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint8_t value;
};

// Music of the name goes on; any other music fades out.
class TPlayMusicCommand : public TMainQueueCommand {
 public:
  explicit TPlayMusicCommand(const std::string& musicName) : musicName(musicName) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  const std::string& GetMusicName() const { return musicName; }

 private:
  std::string musicName;
};

// The scene's music fades out unless it is the one named (scripts name "",
// so a second fade finds nothing playing and changes nothing); one frame.
class TFadeOutMusicCommand : public TMainQueueCommand {
 public:
  explicit TFadeOutMusicCommand(const std::string& musicName) : musicName(musicName) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  std::string musicName;
};

// Direction 0 raises the screen fade value by the step a frame up to the
// target; any other direction lowers it to 0 (the target plays no part).
// The last byte is kept unused: scripts pass 1 fading out, 0 fading in.
class TScreenFadeCommand : public TMainQueueCommand {
 public:
  TScreenFadeCommand(uint8_t direction, float target, float step, uint8_t last)
      : direction(direction), last(last), target(target), step(step) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

 private:
  uint8_t direction;
  uint8_t last;
  float target;
  float step;
};
