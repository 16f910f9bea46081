// The scripts' shared ground: one run of a script (its name for the log),
// the lookups of the event objects, points and motions it names, and the
// filing of its commands.
//
// Scripts take every object, point and motion they name as present, but map
// data can lack one. A lookup here answers null (or false) instead of
// crashing, and a command meant for what is missing is not filed: the log
// says once per run "<script>: no event object N" (or "no event point N",
// "no motion M of event object N"); a wait for such a command ends at once
// (its serial is NoSerial, which the event manager never files); the rest of
// the script files in order.
//
//   void Bar(uint32_t number, std::string argument) {
//     niseScript::ScriptRun run("Bar");            // first thing in a script
//     TEventObject* partner = niseScript::FindObject(50005);
//     niseScript::File(new TSetMotionCommand(...)); // filed at the back
//   }
#pragma once

#include <cstdint>
#include <string>

class TEventActor;
class TEventCommand;
class TEventObject;

namespace niseScript {

// The serial of a command that was not filed; a wait for it ends at once.
inline constexpr uint32_t NoSerial = 0xFFFFFFFF;

// The script that runs while it lives; nested runs (a wrapper calling its
// body) keep the outer name and what it has already reported.
class ScriptRun {
 public:
  explicit ScriptRun(const char* name);
  ~ScriptRun();
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;
};

// The name of the running script ("script" outside any run).
const std::string& RunningScript();
// Writes "<script>: <what>" to the log unless this run has already said it.
void ReportMissingOnce(const std::string& what);

// The event object of the number with a character, else null (reported).
TEventObject* FindObject(uint32_t number);
// The event object of the number, character or not, else null (reported).
TEventObject* FindPlainObject(uint32_t number);
// True when the map has the point (else reported).
bool HasPoint(uint32_t pointId);
// True when the object's character has the motion (else reported); false
// for a null object without a report.
bool HasMotion(const TEventObject* object, uint32_t motion);
// The same for an actor's model; false for a null actor.
bool HasMotion(const TEventActor* actor, uint32_t motion);

// Files the command at the end of the pending list (taking it over) and
// answers its serial.
uint32_t File(TEventCommand* command);
// Files it at the front of the pending list.
uint32_t FileFirst(TEventCommand* command);

}  // namespace niseScript
