#include "Event/TEventStatement.h"

#include "Event/TScriptManager.h"
#include "Global/PartialNotice.h"

void RunEventStatements(uint32_t eventNumber, const TEventStatementList& statements) {
  LogPartialOnce("RunEventStatements", "script starts only; no conditions, assignments or tests");
  for (const TEventStatement& statement : statements) {
    if (const ScriptFunc script = TScriptManager::GetScript(statement.scriptName)) {
      script(eventNumber, statement.argument);
    }
  }
}
