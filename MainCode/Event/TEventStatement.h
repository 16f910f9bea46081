// One statement of an event object's statement list. For now a statement
// starts the script of its name with its argument text; conditions,
// assignments and the tests come with the statement interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TEventStatement {
  std::string scriptName;
  std::string argument;
};
using TEventStatementList = std::vector<TEventStatement>;

// Runs the list on behalf of the event object of that number: every script
// that the registry holds gets the number and its argument.
void RunEventStatements(uint32_t eventNumber, const TEventStatementList& statements);
