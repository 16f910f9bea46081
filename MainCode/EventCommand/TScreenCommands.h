// Main-queue commands of the screen: the colour of the fade sprite, the
// status panel sliding out above the screen (to -128) or back (to 0) by 16 a
// frame, and the shatter of the field's scene.
#pragma once

#include <cstdint>

#include "EventCommand/TGameStateCommands.h"

class TScreenColorCommand : public TMainQueueCommand {
 public:
  // ARGB; scripts use white (0x00ffffff) and black (0).
  explicit TScreenColorCommand(uint32_t color) : color(color) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t color;
};

class TStatusPanelSlideCommand : public TMainQueueCommand {
 public:
  // 0 slides the panel out, any other value slides it back.
  explicit TStatusPanelSlideCommand(uint8_t show) : show(show) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;

  static constexpr float Step = 16.0f;
  static constexpr float HiddenOffset = -128.0f;

 private:
  uint8_t show;
};

// Story scenes break the field's picture into falling pieces in dungeon fights.
class TScreenSmashCommand : public TMainQueueCommand {
 public:
  bool Execute() override;
  bool IsDone() override { return done || Execute(); }
};
