// What scripts act on, found the same way everywhere: a number that names no
// filed object, or a map without an object manager, makes the script do
// nothing; the log says which script was left out and why.
#pragma once

#include <cstdint>

class TEventObject;
class TFieldObjectManager;

namespace niseScript {

// The object filed under the number, else null (logged).
TEventObject* FindScriptObject(uint32_t number, const char* script);
// The door object filed under the number, else null (logged): door scripts
// move only objects built with a "Door" line.
TEventObject* FindScriptDoor(uint32_t number, const char* script);
// The current map's object manager, else null (logged): towns have none.
TFieldObjectManager* ScriptObjectManager(const char* script);

}  // namespace niseScript
