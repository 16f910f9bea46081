/*
 * Turns what a script names into an object to act on, or writes one log line and returns null, so
 * callers must test the result before using it.
 */
#include "Event/niseScript/niseScriptTargets.h"

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"

namespace niseScript {

TEventObject* FindScriptObject(uint32_t number, const char* script) {
  TEventObject* object = GetEventManager()->GetEventObject(number);
  if (object == nullptr) {
    vornSDK::Common::WriteLogLine(
        vornSDK::Common::MakeString("%s: no event object %lu on this map; nothing is done", script,
                                    static_cast<unsigned long>(number)));
  }
  return object;
}

TEventObject* FindScriptDoor(uint32_t number, const char* script) {
  TEventObject* door = FindScriptObject(number, script);
  // A missing object comes back as null here without a second message, since FindScriptObject has
  // already logged it.
  if (door == nullptr || door->IsDoor()) return door;
  vornSDK::Common::WriteLogLine(vornSDK::Common::MakeString("%s: event object %lu is no door; nothing is done", script,
                                                            static_cast<unsigned long>(number)));
  return nullptr;
}

TFieldObjectManager* ScriptObjectManager(const char* script) {
  TFieldManager* fields = GetFieldManager();
  // Asked first so that GetObjectManager is called only on a map that has one.
  if (!fields->HasObjectManager()) {
    vornSDK::Common::WriteLogLine(std::string(script) + ": this map has no field objects; nothing is done");
    return nullptr;
  }
  return fields->GetObjectManager();
}

}  // namespace niseScript
