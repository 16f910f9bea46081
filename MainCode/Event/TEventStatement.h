// The statements of an event object's two lists (its event list, run when its
// trigger fires, and its load list, run once the map is loaded) and their
// interpreter. A statement is a name and an argument text. Names that begin
// with "if" test a condition and "else" / "end" / "goend" steer a flat
// if/else without nesting; "Set...Flg" and "SetBarrel" write flags; every
// other name starts the script of that name with the argument text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TEventStatement {
  std::string scriptName;
  std::string argument;
};
using TEventStatementList = std::vector<TEventStatement>;

// Flag kinds of the conditions and assignments (above 3 counts as field).
enum : uint32_t { FlagKindLocal = 0, FlagKindDungeon = 1, FlagKindGlobal = 2, FlagKindField = 3 };

// Runs the list top to bottom on behalf of the event object of that number.
void RunEventStatements(uint32_t eventNumber, const TEventStatementList& statements);
// "id op value" alternatives joined by "||" (op one of == != <= >= < >),
// true when any holds; an alternative without an operator is false.
bool EvaluateFlagCondition(uint32_t kind, std::string text);
// "id=v", "id+=v", "id-=v", "id++" or "id--", kept to 16 bits; a text
// without an operator changes nothing.
void ApplyFlagAssignment(uint32_t kind, const std::string& text);
