/*
 * Interprets a list of named statements for one event object. RunEventStatements builds one
 * Interpreter per call, so the skip state and the remembered flag kind start fresh for each list.
 * Run checks the skip state first, then tries conditions, "else" words, flag writes and "end" or
 * "goend", and looks a name up as a script last. Flag conditions and assignments take the text
 * between the parentheses of the name and end in EvaluateFlagCondition and ApplyFlagAssignment,
 * which reach the flag stores through ReadFlag and WriteFlag.
 */
#include "Event/TEventStatement.h"

#include <cstring>

#include "Common/TokenFunctions.h"
#include "Common/vornRandom.h"
#include "Common/vornLog.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TFilingObserver.h"
#include "Event/TScriptManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/ItemServices.h"
#include "Global/QuestServices.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace {

uint16_t ReadFlag(uint32_t kind, uint32_t id) {
  TEventManager& events = *GetEventManager();
  switch (kind) {
    case FlagKindLocal: return events.GetLocalFlag(id);
    case FlagKindDungeon: return events.GetDungeonFlag(id);
    case FlagKindGlobal: return events.GetGlobalFlag(id);
    default: return TEventManager::GetFieldFlag(id);
  }
}

// The mapping of kinds must match ReadFlag, since ApplyFlagAssignment reads a flag through one and
// stores it through the other.
void WriteFlag(uint32_t kind, uint32_t id, uint32_t value) {
  TEventManager& events = *GetEventManager();
  switch (kind) {
    case FlagKindLocal: events.SetLocalFlag(id, value); break;
    case FlagKindDungeon: events.SetDungeonFlag(id, value); break;
    case FlagKindGlobal: events.SetGlobalFlag(id, value); break;
    default: TEventManager::SetFieldFlag(id, value); break;
  }
}

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// The text between the first "(" and the first ")" after it.
std::string Operand(std::string name) {
  // With "ifLocal(12>=3)" the first split leaves "12>=3)" in name and the second puts "12>=3" in
  // part.
  std::string part;
  SplitToken(part, name, "(");
  // Without "(" (or nothing after it) the whole name is the operand.
  SplitToken(part, name, ")");
  return part;
}

// The barrel flags live in the dungeon map's object manager; a map without
// one (a town) reads 0 and keeps nothing.
TFieldObjectManager* BarrelHolder() {
  TFieldManager& field = *GetFieldManager();
  if (field.HasObjectManager()) return field.GetObjectManager();
  vornSDK::Common::WriteLogLine("RunEventStatements: no barrels on this map; the barrel flag reads 0");
  return nullptr;
}

TEventObject* DoorOf(TEventObject* object) {
  return object == nullptr ? nullptr : GetEventManager()->GetEventObject(object->GetDoorLink());
}

// The draw is scaled to a range of 0 to 99.9, so an operand of 0 never succeeds and 100 always
// does. Just the operand's low 16 bits count: 65536 acts as 0.
bool RandomPercent(uint32_t operand) {
  const uint32_t x = vornSDK::Common::GetRandom().Next();
  const float r = static_cast<float>(x * (1.0 / 4294967296.0)) * 99.9f;
  return static_cast<float>(operand & 0xFFFFu) > r;
}

class Interpreter {
 public:
  explicit Interpreter(uint32_t number) : number(number), object(GetEventManager()->GetEventObject(number)) {}

  void Run(const TEventStatement& statement) {
    const std::string& name = statement.scriptName;
    // A false condition passes over names until one begins with "else". A branch that was taken
    // runs on into the "else" part unless "goend" comes first: in "ifLocal(3==1)", "goend",
    // "else", "end" a true test sets skipToEnd, and the "else" is then passed over.
    if (skipToElse && !StartsWith(name, "else")) return;
    if (skipToEnd && name != "end") return;
    if (StartsWith(name, "if")) {
      if (!Condition(name)) skipToElse = true;
      return;
    }
    if (StartsWith(name, "else")) {
      skipToElse = false;
      uint32_t kind = 0;
      if (ElseKind(name, kind) && !FlagCondition(kind, name)) skipToElse = true;
      return;
    }
    if (StartsWith(name, "SetLocalFlg")) return ApplyFlagAssignment(FlagKindLocal, Operand(name));
    if (StartsWith(name, "SetDungeonFlg")) return ApplyFlagAssignment(FlagKindDungeon, Operand(name));
    if (StartsWith(name, "SetGlobalFlg")) return ApplyFlagAssignment(FlagKindGlobal, Operand(name));
    if (StartsWith(name, "SetFieldFlg")) return ApplyFlagAssignment(FlagKindField, Operand(name));
    if (name == "SetBarrel") {
      if (TFieldObjectManager* barrels = BarrelHolder()) barrels->SetBarrel(number, 1);
      return;
    }
    if (name == "end") {
      skipToEnd = false;
      return;
    }
    if (name == "goend") {
      skipToEnd = true;
      return;
    }
    // A name without a script does nothing. The observer, when there is one, is told before the
    // script runs.
    if (const ScriptFunc script = TScriptManager::GetScript(name)) {
      if (TFilingObserver* observer = GetFilingObserver()) observer->ScriptRun(name, number, statement.argument);
      script(number, statement.argument);
    }
  }

 private:
  // Three prefixes carry a condition; for any other "else" word the false result makes Run enter
  // the branch untested.
  static bool ElseKind(const std::string& name, uint32_t& kind) {
    if (StartsWith(name, "elseifLocal")) kind = FlagKindLocal;
    else if (StartsWith(name, "elseifDunge")) kind = FlagKindDungeon;
    else if (StartsWith(name, "elseifGloba")) kind = FlagKindGlobal;
    else return false;
    return true;
  }

  // Remembering the kind lets a later "if" word without a known kind test the same store; "elseif"
  // tests update it too.
  bool FlagCondition(uint32_t kind, const std::string& name) {
    lastFlagKind = kind;
    return EvaluateFlagCondition(kind, Operand(name));
  }

  bool Condition(const std::string& name) {
    if (StartsWith(name, "ifItem")) return BagHoldsItem(ScriptNumber(Operand(name)));
    if (StartsWith(name, "ifQuest")) return AcceptedRequestId() == ScriptNumber(Operand(name));
    if (name == "ifDoorKey") {
      const TEventObject* door = DoorOf(object);
      // True for a linked door that names a key; no link, or a link to something other than a
      // door, gives false.
      return door != nullptr && door->IsDoor() && door->GetKey() != 0;
    }
    if (name == "ifIsDoorKeyItem") {
      const TEventObject* door = DoorOf(object);
      if (door == nullptr || !door->IsDoor()) return false;
      return HoldsItem(door->GetKey());
    }
    if (name == "ifDoorOpen") {
      const TEventObject* door = DoorOf(object);
      return door != nullptr && door->IsDoor() && door->IsDoorOpen();
    }
    if (name == "ifIsNotStrategy") return object == nullptr || !object->HasBackgroundCommands();
    if (name == "ifIsStrategy") return object != nullptr && object->HasBackgroundCommands();
    if (StartsWith(name, "ifAnima")) {
      const vornSDK::DX8::CMesh8* mesh = object == nullptr ? nullptr : object->GetVisualMesh();
      return mesh != nullptr && mesh->motion == ScriptNumber(Operand(name));
    }
    if (name == "ifBarrel") {
      const TFieldObjectManager* barrels = BarrelHolder();
      // True while the flag is 0, and also on a map without a holder.
      return barrels == nullptr || barrels->GetBarrel(number) == 0;
    }
    if (StartsWith(name, "ifRand")) return RandomPercent(ScriptNumber(Operand(name)));
    if (StartsWith(name, "ifLocal")) return FlagCondition(FlagKindLocal, name);
    if (StartsWith(name, "ifDunge")) return FlagCondition(FlagKindDungeon, name);
    if (StartsWith(name, "ifGloba")) return FlagCondition(FlagKindGlobal, name);
    if (StartsWith(name, "ifField")) return FlagCondition(FlagKindField, name);
    // Any other "if" word: a condition of the kind used last (local at first).
    return FlagCondition(lastFlagKind, name);
  }

  uint32_t number;
  TEventObject* object;
  bool skipToElse = false;
  bool skipToEnd = false;
  uint32_t lastFlagKind = FlagKindLocal;
};

// The first of the operators that occurs in the text, and where.
const char* FindOperator(const std::string& text, std::initializer_list<const char*> operators, size_t& at) {
  // The list order decides, not the position in the text, so callers put a longer operator before
  // a shorter one it contains. In "3<=5" a search for "<" first would leave "=5" as the value.
  for (const char* op : operators) {
    at = text.find(op);
    if (at != std::string::npos) return op;
  }
  return nullptr;
}

}  // namespace

void RunEventStatements(uint32_t eventNumber, const TEventStatementList& statements) {
  Interpreter interpreter(eventNumber);
  for (const TEventStatement& statement : statements) interpreter.Run(statement);
}

bool EvaluateFlagCondition(uint32_t kind, std::string text) {
  while (!text.empty()) {
    std::string alternative;
    // Each turn takes one alternative off the front, and the first that holds ends the loop. For
    // "3==1||4>=2" with flag 3 at 0 and flag 4 at 2, the first fails and the second returns true.
    SplitToken(alternative, text, "||");
    size_t at = 0;
    const char* op = FindOperator(alternative, {"==", "!=", "<=", ">=", "<", ">"}, at);
    if (op == nullptr) continue;
    const int32_t flag = ReadFlag(kind, ScriptNumber(alternative.substr(0, at)));
    const int32_t value = static_cast<int32_t>(ScriptNumber(alternative.substr(at + std::strlen(op))));
    bool holds = false;
    if (op[0] == '=') holds = flag == value;
    else if (op[0] == '!') holds = flag != value;
    else if (op[0] == '<') holds = op[1] == '=' ? flag <= value : flag < value;
    else holds = op[1] == '=' ? flag >= value : flag > value;
    if (holds) return true;
  }
  return false;
}

void ApplyFlagAssignment(uint32_t kind, const std::string& text) {
  size_t at = 0;
  const char* op = FindOperator(text, {"+=", "-=", "=", "++", "--"}, at);
  if (op == nullptr) return;
  const uint32_t id = ScriptNumber(text.substr(0, at));
  // For "++" and "--" nothing needs to follow the operator, and this number is not used.
  const uint32_t operand = ScriptNumber(text.substr(at + std::strlen(op)));
  const uint32_t current = ReadFlag(kind, id);
  uint32_t value = operand;
  // Unsigned arithmetic wraps: 3 - 5 gives 4294967294, whose low 16 bits are 65534.
  if (std::strcmp(op, "+=") == 0) value = current + operand;
  else if (std::strcmp(op, "-=") == 0) value = current - operand;
  else if (std::strcmp(op, "++") == 0) value = current + 1;
  else if (std::strcmp(op, "--") == 0) value = current - 1;
  WriteFlag(kind, id, value);
}
