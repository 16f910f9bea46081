// Main-queue commands of money; both take effect as soon as they reach the
// front of the queue, so a run of them happens in one frame.
#pragma once

#include <cstdint>

#include "EventCommand/TGameStateCommands.h"

// Above 0: added with the notice "%dベル手に入れた" and sound 31. Otherwise the
// negated amount is paid, silently, and nothing is taken when the hero holds
// less.
class TGetMoneyCommand : public TMainQueueCommand {
 public:
  explicit TGetMoneyCommand(int32_t amount) : amount(amount) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

  static constexpr uint32_t MoneySe = 31;

 private:
  int32_t amount;
};

// Nothing is taken when the hero holds less.
class TPayMoneyCommand : public TMainQueueCommand {
 public:
  explicit TPayMoneyCommand(uint32_t amount) : amount(amount) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t amount;
};
