// The filing log: what a script filed while it ran, one entry per command,
// in filing order, observed where the event system takes commands in
// (TEventManager::AddCommand, a choice's option lists, an event object's
// background queue, idle commands) and where actors are made.
//
//   script_kit::FilingLog log;                  // observes from here on
//   log.Call("Bar", 50005);                     // the script through the registry
//   EXPECT_EQ(log.Text(), "#0 TSetMotionCommand(0,0,1)\n#1 TWaitCommand(3,0)\n...");
//   log.Pending();                              // the pending list's entries
//   log.Option(5, 1);                           // option 1 of the choice #5
//   log.Background(50016);                      // an object's background queue
//
// An entry reads "#n Class(arguments)": n is the command's serial counted
// from the first command built after the log began; arguments in
// constructor order (TEventCommand::Describe): numbers in decimal, reals
// shortest ("0.05"), texts in double quotes byte for byte (code page 932),
// event objects by number, actors by the order they were made ("A0",
// "A1" ..., or the names given with NameActors), a waited-for serial as
// "#k" (a command never filed, such as a skipped one, as "#-"). A class that
// describes nothing shows "()".
//
// Only what is filed while the log records counts: Call records, and so do
// Record() ... Stop() around direct calls. Commands the game files later by
// itself (a choice putting its option at the front, a circuit's copies) are
// not entries. Besides the commands, Call keeps the script's direct writes:
// the field flags, the fade, the panel, the window's draw order and every
// global flag that changed, before and after.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Event/TCommandNote.h"
#include "Event/TFilingObserver.h"

namespace script_kit {

enum class Where { Pending, PendingFront, Option, Background, ObjectIdle, ActorIdle };

struct LogEntry {
  Where where = Where::Pending;
  uint32_t serial = 0;
  int n = 0;                     // serial counted from the log's first
  std::string className;         // "TWaitCommand"
  std::string arguments;         // "3,0"
  std::vector<TCommandNote::Argument> raw;
  uint32_t channel = 0;
  int choice = -1;               // Option: the choice's n; option index below
  uint16_t option = 0;
  uint32_t owner = 0;            // Background, ObjectIdle: the object's number; ActorIdle: the actor's order
  const void* command = nullptr;  // valid only while the command lives

  // "Class(arguments)".
  std::string Form() const { return className + "(" + arguments + ")"; }
  // "#n Class(arguments)".
  std::string Line() const;
};

// The script's direct writes and the global flags, before and after a call.
struct StateSnapshot {
  uint8_t fieldStop = 0, mapAllowed = 0, returnItem = 0, drawOrder = 0;
  float fade = 0, panel = 0;
  std::map<uint32_t, uint16_t> globalFlags;
  static StateSnapshot Take();
};

class FilingLog : public TFilingObserver {
 public:
  FilingLog();
  ~FilingLog() override;
  FilingLog(const FilingLog&) = delete;
  FilingLog& operator=(const FilingLog&) = delete;

  // Runs the registered script with the number and argument, recording.
  void Call(const std::string& script, uint32_t number = 0, const std::string& argument = "");
  void Record() { recording = true; }
  void Stop() { recording = false; }
  // Forgets every entry; numbering starts again at the next command.
  void Clear();

  // Names for the actors in the order made ("H", "T").
  void NameActors(std::vector<std::string> names) { actorNames = std::move(names); }
  std::string ActorName(const void* actor) const;

  const std::vector<LogEntry>& Entries() const { return entries; }
  // The entries of one list, in filing order.
  std::vector<LogEntry> Pending() const;
  std::vector<LogEntry> Option(int choice, uint16_t option) const;
  std::vector<LogEntry> Background(uint32_t object) const;
  std::vector<LogEntry> Idle() const;
  // One entry line each ("#n Class(arguments)"), of the given entries or of
  // the pending list.
  static std::string Text(const std::vector<LogEntry>& list);
  std::string Text() const { return Text(Pending()); }
  // How many entries of the class the log holds (all lists).
  size_t Count(const std::string& className) const;

  const StateSnapshot& Before() const { return before; }
  const StateSnapshot& After() const { return after; }
  // "FieldStopFlag 0 -> 1", "flag 200 0 -> 1" ..., one line each, only what changed.
  std::string Changes() const;
  // The actors made while recording, in order (side kept).
  const std::vector<std::pair<const void*, uint8_t>>& Actors() const { return actors; }

  // TFilingObserver.
  void Filed(const TEventCommand& command, bool atBack) override;
  void FiledOption(const TChoiceCommand& choice, uint16_t option, const TEventCommand& command) override;
  void FiledBackground(const TEventObject& object, const TEventCommand& command, bool atBack) override;
  void FiledIdle(const TEventObject* object, const TEventActor* actor, const TEventCommand* command) override;
  void ActorMade(const TEventActor& actor, uint8_t side) override;

 private:
  void Add(Where where, const TEventCommand& command, int choice, uint16_t option, uint32_t owner);
  int NumberOf(uint32_t serial) const;
  std::string Render(const TCommandNote::Argument& argument) const;

  TFilingObserver* previous = nullptr;
  bool recording = false;
  bool started = false;
  uint32_t firstSerial = 0;
  std::vector<LogEntry> entries;
  std::map<uint32_t, size_t> bySerial;
  std::vector<std::pair<const void*, uint8_t>> actors;
  std::vector<std::string> actorNames;
  StateSnapshot before, after;
};

// A command's class without namespace ("TWaitCommand").
std::string ClassName(const TEventCommand& command);
// Shortest decimal form of a real ("0.05", "1", "-1.2").
std::string RealText(double value);

}  // namespace script_kit
