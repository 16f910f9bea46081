/*
 * Records what a script files while Call runs it, so that tests can compare the filings as plain
 * text. The log is installed as the filing observer from construction to destruction, but its
 * callbacks add to it only while Call has recording on. Each callback tells Add the place a
 * command went to, and Add makes an entry with the class name, the arguments and a number counted
 * from the last Clear. Pending, Option, Background and Idle pick entries by place, and Changes
 * compares the state snapshots taken around the last call.
 */
#include "support/script/filing_log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "Event/TChoiceCommand.h"
#include "Event/TEventCommand.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Event/TScriptManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"

namespace script_kit {

namespace {
constexpr uint32_t NeverFiled = 0xFFFFFFFF;

std::string Plain(uint8_t value) { return std::to_string(static_cast<unsigned>(value)); }
}  // namespace

// typeid on the reference gives the command's own class rather than the base, and the text up to
// the last "::" is cut off. The demangler allocates with malloc, hence std::free; if it fails, the
// mangled name is used.
std::string ClassName(const TEventCommand& command) {
  const char* mangled = typeid(command).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

// The fewest digits that read back as the same float; a whole number such as
// -30 keeps its plain form ("-30", not "-3e+01", which reads back too).
std::string RealText(double value) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (static_cast<float>(std::strtod(text, nullptr)) != static_cast<float>(value)) continue;
    // %g writes an exponent below 1e-4 whatever the digits, and from 1e17 even at 17 digits, so no
    // plain form is waited for there. In between, 1500 passes over "1.5e+03" and ends at four
    // digits as "1500".
    if (std::strchr(text, 'e') == nullptr || std::fabs(value) < 1e-4 || std::fabs(value) >= 1e17) break;
  }
  return text;
}

std::string LogEntry::Line() const { return "#" + std::to_string(n) + " " + Form(); }

StateSnapshot StateSnapshot::Take() {
  StateSnapshot state;
  state.fieldStop = FieldStopFlag;
  state.mapAllowed = MapAllowedFlag;
  state.returnItem = ReturnItemFlag;
  state.drawOrder = GetMessageWindow()->drawOrderFlag ? 1 : 0;
  state.fade = GetInterfaceManager()->fadeLevel;
  state.panel = GetInterfaceManager()->statusPanel.y;
  state.globalFlags = GetEventManager()->GetGlobalFlags();
  return state;
}

FilingLog::FilingLog() : previous(SetFilingObserver(this)) { Clear(); }

// The observer found at construction goes back in place, so logs that overlap must end in the
// reverse order of their making.
FilingLog::~FilingLog() { SetFilingObserver(previous); }

void FilingLog::Clear() {
  entries.clear();
  bySerial.clear();
  actors.clear();
  // The next serial to be given out becomes #0, so the numbers do not depend on what was made
  // before.
  firstSerial = TEventCommand::PeekNextSerial();
}

void FilingLog::Call(const std::string& script, uint32_t number, const std::string& argument) {
  const ScriptFunc function = TScriptManager::GetScript(script);
  before = StateSnapshot::Take();
  recording = true;
  try {
    if (function != nullptr) function(number, argument);
  } catch (...) {
    // Recording must end before the exception leaves, or later filings would be logged as the
    // script's; the second snapshot lets Changes cover a call that threw.
    recording = false;
    after = StateSnapshot::Take();
    throw;
  }
  recording = false;
  after = StateSnapshot::Take();
}

int FilingLog::NumberOf(uint32_t serial) const {
  // The signed difference lets a serial from before the last Clear show as negative: with
  // firstSerial 120, serial 123 gives 3 and 118 gives -2.
  return static_cast<int>(static_cast<int64_t>(serial) - static_cast<int64_t>(firstSerial));
}

// Looks the actor up by address alone, in order of making: the third is "A2" unless actorNames
// reaches that far, and an actor not made during a recorded call is "A?".
std::string FilingLog::ActorName(const void* actor) const {
  for (size_t i = 0; i < actors.size(); ++i) {
    if (actors[i].first != actor) continue;
    return i < actorNames.size() ? actorNames[i] : "A" + std::to_string(i);
  }
  return "A?";
}

std::string FilingLog::Render(const TCommandNote::Argument& argument) const {
  using Kind = TCommandNote::Kind;
  switch (argument.kind) {
    case Kind::Number:
      return std::to_string(argument.number);
    case Kind::Real:
      return RealText(argument.real);
    case Kind::Text:
      return "\"" + argument.text + "\"";
    case Kind::Object:
      return argument.pointer == nullptr
                 ? "null"
                 : std::to_string(static_cast<const TEventObject*>(argument.pointer)->GetNumber());
    case Kind::Actor:
      return ActorName(argument.pointer);
    case Kind::Serial:
      return argument.number == NeverFiled ? "#-" : "#" + std::to_string(NumberOf(static_cast<uint32_t>(argument.number)));
  }
  return "?";
}

void FilingLog::Add(Where where, const TEventCommand& command, int choice, uint16_t option, uint32_t owner) {
  if (!recording) return;
  // The same command again (a choice putting its option's commands in front)
  // is no new filing.
  if (where != Where::ObjectIdle && where != Where::ActorIdle && bySerial.count(command.GetSerial()) != 0) return;
  LogEntry entry;
  entry.where = where;
  entry.serial = command.GetSerial();
  entry.n = NumberOf(entry.serial);
  entry.className = ClassName(command);
  TCommandNote note;
  command.Describe(note);
  entry.raw = note.Arguments();
  for (size_t i = 0; i < entry.raw.size(); ++i) {
    if (i > 0) entry.arguments += ",";
    // The text is built at filing time, while the objects that arguments point to can still be
    // asked for their numbers.
    entry.arguments += Render(entry.raw[i]);
  }
  entry.channel = command.GetChannel();
  entry.choice = choice;
  entry.option = option;
  entry.owner = owner;
  // Only the address is kept: the log does not own the command or prolong its life.
  entry.command = &command;
  bySerial[entry.serial] = entries.size();
  entries.push_back(std::move(entry));
}

void FilingLog::Filed(const TEventCommand& command, bool atBack) {
  Add(atBack ? Where::Pending : Where::PendingFront, command, -1, 0, 0);
}

void FilingLog::FiledOption(const TChoiceCommand& choice, uint16_t option, const TEventCommand& command) {
  Add(Where::Option, command, NumberOf(choice.GetSerial()), option, 0);
}

void FilingLog::FiledBackground(const TEventObject& object, const TEventCommand& command, bool) {
  Add(Where::Background, command, -1, 0, object.GetNumber());
}

void FilingLog::FiledIdle(const TEventObject* object, const TEventActor* actor, const TEventCommand* command) {
  if (command == nullptr) return;
  if (object != nullptr) {
    Add(Where::ObjectIdle, *command, -1, 0, object->GetNumber());
    return;
  }
  for (size_t i = 0; i < actors.size(); ++i) {
    // The owner is the actor's index in actors, the same number ActorName shows; an actor made
    // outside a recorded call matches nothing and leaves no entry.
    if (actors[i].first == actor) Add(Where::ActorIdle, *command, -1, 0, static_cast<uint32_t>(i));
  }
}

void FilingLog::ActorMade(const TEventActor& actor, uint8_t side) {
  if (recording) actors.emplace_back(&actor, side);
}

std::vector<LogEntry> FilingLog::Pending() const {
  // Front and back filings stand together in the order they were filed, which is not the order of
  // the queue once something was put in front.
  std::vector<LogEntry> list;
  for (const LogEntry& entry : entries) {
    if (entry.where == Where::Pending || entry.where == Where::PendingFront) list.push_back(entry);
  }
  return list;
}

std::vector<LogEntry> FilingLog::Option(int choice, uint16_t option) const {
  std::vector<LogEntry> list;
  for (const LogEntry& entry : entries) {
    if (entry.where == Where::Option && entry.choice == choice && entry.option == option) list.push_back(entry);
  }
  return list;
}

std::vector<LogEntry> FilingLog::Background(uint32_t object) const {
  std::vector<LogEntry> list;
  for (const LogEntry& entry : entries) {
    if (entry.where == Where::Background && entry.owner == object) list.push_back(entry);
  }
  return list;
}

std::vector<LogEntry> FilingLog::Idle() const {
  std::vector<LogEntry> list;
  for (const LogEntry& entry : entries) {
    if (entry.where == Where::ObjectIdle || entry.where == Where::ActorIdle) list.push_back(entry);
  }
  return list;
}

std::string FilingLog::Text(const std::vector<LogEntry>& list) {
  std::string text;
  for (const LogEntry& entry : list) text += entry.Line() + "\n";
  return text;
}

size_t FilingLog::Count(const std::string& className) const {
  size_t count = 0;
  for (const LogEntry& entry : entries) count += entry.className == className ? 1 : 0;
  return count;
}

std::string FilingLog::Changes() const {
  std::string text;
  const auto line = [&text](const std::string& what, const std::string& from, const std::string& to) {
    if (from != to) text += what + " " + from + " -> " + to + "\n";
  };
  line("FieldStopFlag", Plain(before.fieldStop), Plain(after.fieldStop));
  line("MapAllowedFlag", Plain(before.mapAllowed), Plain(after.mapAllowed));
  line("ReturnItemFlag", Plain(before.returnItem), Plain(after.returnItem));
  line("drawOrderFlag", Plain(before.drawOrder), Plain(after.drawOrder));
  line("fade", RealText(before.fade), RealText(after.fade));
  line("panel", RealText(before.panel), RealText(after.panel));
  // A flag missing on one side counts as 0, since a new pair starts with zeros: flag 12 absent
  // before and 3 after gives "flag 12 0 -> 3", while absent before and 0 after gives no line.
  std::map<uint32_t, std::pair<uint16_t, uint16_t>> flags;
  for (const auto& [id, value] : before.globalFlags) flags[id].first = value;
  for (const auto& [id, value] : after.globalFlags) flags[id].second = value;
  for (const auto& [id, values] : flags) {
    line("flag " + std::to_string(id), std::to_string(values.first), std::to_string(values.second));
  }
  return text;
}

}  // namespace script_kit
