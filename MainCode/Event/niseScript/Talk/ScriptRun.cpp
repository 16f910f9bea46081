/*
 * Keeps the state of the running script and gives scripts checked lookups and the filing of
 * commands. The outermost ScriptRun sets the name and empties the set of reported gaps; failed
 * lookups go through ReportMissingOnce, which uses both. Scripts look a thing up first and file a
 * command only when it is there.
 */
#include "Event/niseScript/Talk/ScriptRun.h"

#include <set>

#include "Char/TCharacter.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/TEventActor.h"
#include "Event/TEventCommand.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace niseScript {

namespace {

// Main thread only, like the scripts.
struct RunState {
  // Open runs: a wrapper makes it 1 and its body 2; when the body ends it is back at 1 and nothing
  // is reset.
  int depth = 0;
  std::string name = "script";
  // Whole message texts, so the same gap met through two lookups is still logged once.
  std::set<std::string> reported;
};

RunState& State() {
  static RunState state;
  return state;
}

uint32_t MotionCount(const vornSDK::DX8::CMesh8* mesh) {
  // No mesh or no animation counts as 0 motions, so even motion 0 is then refused.
  if (mesh == nullptr || !mesh->GetMeshData().animation) return 0;
  return mesh->GetMeshData().animation->GetMotionCount();
}

}  // namespace

ScriptRun::ScriptRun(const char* name) {
  RunState& state = State();
  if (state.depth++ == 0) {
    state.name = name;
    state.reported.clear();
  }
}

ScriptRun::~ScriptRun() {
  RunState& state = State();
  // Only the outermost run clears, so the wrapper's name and reports survive the end of its body.
  if (--state.depth == 0) {
    state.name = "script";
    state.reported.clear();
  }
}

const std::string& RunningScript() { return State().name; }

void ReportMissingOnce(const std::string& what) {
  RunState& state = State();
  // The insert is both test and record: it fails when the text is already in the set.
  if (!state.reported.insert(what).second) return;
  vornSDK::Common::WriteLogLine(state.name + ": " + what);
}

TEventObject* FindPlainObject(uint32_t number) {
  TEventObject* object = GetEventManager()->GetEventObject(number);
  if (object == nullptr) {
    ReportMissingOnce(vornSDK::Common::MakeString("no event object %lu", static_cast<unsigned long>(number)));
  }
  return object;
}

TEventObject* FindObject(uint32_t number) {
  TEventObject* object = GetEventManager()->GetEventObject(number);
  // An object that exists but has no character is refused too, with the same log text as a missing
  // one, so callers may use GetCharacter on the result.
  if (object == nullptr || !object->HasCharacter()) {
    ReportMissingOnce(vornSDK::Common::MakeString("no event object %lu", static_cast<unsigned long>(number)));
    return nullptr;
  }
  return object;
}

bool HasPoint(uint32_t pointId) {
  if (GetEventManager()->HasEventPoint(pointId)) return true;
  ReportMissingOnce(vornSDK::Common::MakeString("no event point %lu", static_cast<unsigned long>(pointId)));
  return false;
}

bool HasMotion(const TEventObject* object, uint32_t motion) {
  if (object == nullptr || !object->HasCharacter()) return false;
  // Motions count from 0: with 5 motions, 4 is the last one accepted.
  if (motion < MotionCount(object->GetCharacter()->GetMainMesh())) return true;
  ReportMissingOnce(vornSDK::Common::MakeString("no motion %lu of event object %lu", static_cast<unsigned long>(motion),
                                                static_cast<unsigned long>(object->GetNumber())));
  return false;
}

bool HasMotion(const TEventActor* actor, uint32_t motion) {
  if (actor == nullptr) return false;
  if (motion < MotionCount(actor->GetMainMesh())) return true;
  ReportMissingOnce(vornSDK::Common::MakeString("no motion %lu of an actor", static_cast<unsigned long>(motion)));
  return false;
}

uint32_t File(TEventCommand* command) {
  // The smart pointer takes ownership here, so pass a freshly created command and neither delete
  // it nor file it twice.
  return GetEventManager()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(command), true);
}

uint32_t FileFirst(TEventCommand* command) {
  // Going in at the front reverses a series: of two commands filed this way, the second stands
  // before the first.
  return GetEventManager()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(command), false);
}

}  // namespace niseScript
