// The steps the facility scripts build their exchanges from: the waits that
// order the channels against each other, the hero held in its standing
// motion, and the yes/no question whose answers are lists of commands.
#pragma once

#include <cstdint>
#include <string>

class TChoiceCommand;
class TEventCommand;

namespace niseScript {

// Nothing queued later starts before everything queued earlier has finished.
void Barrier();
// Holds every later command back for the frames.
void Hold(uint16_t frames);
// The hero animates its current motion while its queue is idle, and a queued
// switch to the looping standing motion. Without a hero object the script
// goes on unheld and the log names it.
void HoldHeroStanding(const char* script);
// Queues "はい" / "いいえ" under the question and the wait for the answer;
// the answers' lists are filled through the answer with Yes and No after this.
TChoiceCommand& QueueYesNoChoice(const std::string& question);
inline constexpr uint16_t Yes = 0;
inline constexpr uint16_t No = 1;
// Appends the command (taken in ownership) to the answer's list.
void AddAnswer(TChoiceCommand& choice, uint16_t answer, TEventCommand* command);

}  // namespace niseScript
