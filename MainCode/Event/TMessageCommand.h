// Types a text into the message window at one character a frame (ten while
// the hurry button 0x20 is held), obeying pause codes: ";" and a number N
// hold the typing for N steps, and the code itself is never shown (every
// one-byte character after the ";" up to the next two-byte character belongs
// to the code; only its leading digits count). With the line break the
// window's line counter moves on once the text is out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Event/TEventCommand.h"

class TMessageCommand : public TEventCommand {
 public:
  TMessageCommand(std::string text, uint8_t lineBreak) : text(std::move(text)), lineBreak(lineBreak != 0) {}

  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return done; }

  // One step of typing; the done flag.
  bool Step();
  const std::string& GetText() const { return text; }

 private:
  std::string text;
  bool lineBreak;
  uint16_t pause = 0;
  bool dropReported = false;
};

// Whether the Shift_JIS byte begins a two-byte character (0x81-0x9F,
// 0xE0-0xFC).
inline bool IsShiftJisLeadByte(uint8_t byte) { return static_cast<uint8_t>((byte ^ 0x20) + 0x5F) <= 0x3B; }
