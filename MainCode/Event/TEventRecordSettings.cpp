// The settings text of a map event record: "Key:f1:f2..." lines separated by
// CR LF. Keys that configure the trigger, the hit body, doors and traps are
// applied; every other line is kept as a load statement.
#include <string>
#include <vector>

#include "Common/TokenFunctions.h"
#include "Common/vornException.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventObject.h"
#include "Event/TRecordLines.h"

namespace {

// These two are shared by all event objects and written by ParseRecord alone, so each holds the
// number of the object whose "Door" or "Trap" line was parsed last, and 0 until the first one.
uint32_t lastDoorNumber = 0;
uint32_t lastTrapNumber = 0;

// The code is the table position plus one, so "<=" at index 3 gives 4. Compare in
// TEventTrigger.cpp switches on the same numbers, so the order of the table must not change on its
// own. Unknown or empty text falls back to 1, equality.
uint8_t OperatorCode(const std::string& text) {
  static const char* const codes[] = {"==", "!=", "<", "<=", ">", ">="};
  for (uint8_t code = 0; code < 6; ++code) {
    if (text == codes[code]) return code + 1;
  }
  return 1;
}

// Fields of one line; a missing field repeats the one read before it.
class Fields {
 public:
  explicit Fields(std::string arguments) : rest(std::move(arguments)) {}
  const std::string& Next() {
    // The returned reference is to the member that the next read overwrites, so a caller must
    // finish with one field before asking for another.
    NextScriptField(field, rest);
    return field;
  }
  uint32_t Number() { return ScriptNumber(Next()); }
  std::string& Rest() { return rest; }

 private:
  std::string rest;
  std::string field;
};

TEventTrigger& Required(TEventTrigger* trigger) {
  if (trigger == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  return *trigger;
}

}  // namespace

uint32_t TEventObject::LastDoorNumber() { return lastDoorNumber; }
uint32_t TEventObject::LastTrapNumber() { return lastTrapNumber; }

// Lines take effect in order, and only the first colon splits the keyword from the fields.
// "TriggerLocalFlg:12:>=:3" becomes scope 0, flag 12, operator code 6 and value 3.
void TEventObject::ParseRecord(const std::string& settings) {
  for (const std::string& line : SplitRecordLines(settings)) {
    const size_t colon = line.find(':');
    const std::string keyword = line.substr(0, colon);
    Fields fields(colon == std::string::npos ? std::string() : line.substr(colon + 1));
    if (keyword == "Enemy") {
      Required(GetTrigger()).anyCharacter = 1;
    } else if (keyword == "TYPE0") {
      Required(GetTrigger()).everyPass = 1;
    } else if (keyword == "TYPE1") {
      TEventTrigger& t = Required(GetTrigger());
      t.cooldownFlag = 1;
      t.cooldownLength = static_cast<uint16_t>(fields.Number());
    } else if (keyword == "TriggerLoop") {
      Required(GetTrigger()).SetInterval(static_cast<uint16_t>(fields.Number()));
    } else if (keyword == "TriggerCount") {
      TEventTrigger& t = Required(GetTrigger());
      // The flag is separate from the number so that a limit of 0 blocks firing instead of meaning
      // no limit.
      t.countFlag = 1;
      t.countLeft = static_cast<uint16_t>(fields.Number());
    } else if (keyword == "Hit_Atrribute") {
      TEventTrigger& t = Required(GetTrigger());
      uint32_t mask = 0;
      // Seven fields in a row fill bits 0 to 6: 1,0,1,0,0,0,0 gives mask 5. Text other than
      // exactly "1" leaves its bit clear.
      for (uint32_t bit = 0; bit < 7; ++bit) {
        if (fields.Next() == "1") mask |= 1u << bit;
      }
      // Read into a local first, since C++ does not fix the order in which call arguments are
      // evaluated and the effect id stands before the hit count.
      const uint32_t effectId = fields.Number();
      t.SetHitBody(effectId, static_cast<uint16_t>(fields.Number()), 2, mask);
    } else if (keyword == "Hit_EffectId") {
      TEventTrigger& t = Required(GetTrigger());
      const uint32_t filter = fields.Number();
      const uint32_t effectId = fields.Number();
      t.SetHitBody(effectId, static_cast<uint16_t>(fields.Number()), 1, filter);
    } else if (keyword == "TriggerLocalFlg" || keyword == "TriggerDungeonFlg" || keyword == "TriggerGlobalFlg") {
      TEventTrigger& t = Required(GetTrigger());
      const uint8_t scope = keyword == "TriggerLocalFlg" ? 0 : keyword == "TriggerDungeonFlg" ? 1 : 2;
      const uint32_t flagId = fields.Number();
      const uint8_t op = OperatorCode(fields.Next());
      t.AddFlagCondition(scope, flagId, op, static_cast<uint16_t>(fields.Number()));
    } else if (keyword == "IsPopPointEnemy") {
      TEventTrigger& t = Required(GetTrigger());
      const uint32_t popPoint = fields.Number();
      t.AddPopPointCondition(popPoint, (fields.Number() & 0xFFu) != 0 ? 1 : 0);
    } else if (keyword == "CheckPopPoint") {
      TEventTrigger& t = Required(GetTrigger());
      // The loop takes ids off the remaining text until it is empty; the set drops repeats.
      TEventTrigger::PopPointSet ids;
      std::string token;
      while (!fields.Rest().empty()) ids.insert(ScriptNumber(PopToken(token, fields.Rest(), ":")));
      t.SetPopPointWatch(ids);
    } else if (keyword == "Door") {
      doorFlag = 1;
      const std::string& value = fields.Next();
      doorValue = value.empty() ? 0 : static_cast<uint8_t>(ScriptNumber(value));
      lastDoorNumber = number;
    } else if (keyword == "Key") {
      key = fields.Number();
    } else if (keyword == "DamageFloor") {
      Required(GetTrigger()).SetDamageFloor(static_cast<uint8_t>(fields.Number()));
    } else if (keyword == "Trap") {
      trap.first = fields.Number();
      trap.second = fields.Number();
      trap.on = static_cast<uint8_t>(fields.Number());
      trap.fourth = static_cast<uint16_t>(fields.Number());
      trap.fifth = static_cast<uint8_t>(fields.Number());
      trapFlag = 1;
      lastTrapNumber = number;
    } else {
      // The argument keeps its colons unsplit, so "A:1:2" gives name "A" and argument "1:2".
      loadStatements.push_back(TEventStatement{keyword, colon == std::string::npos ? std::string() : line.substr(colon + 1)});
    }
  }
}
