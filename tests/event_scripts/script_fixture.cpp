/*
 * Prepares a small game world for the event script tests and traces what a script does in it.
 * SetUp adds camera frames, the registered scripts and the field menus to the field-object fixture
 * and clears the global scene-change state. Run calls a script, notes the commands it built by
 * their serial numbers, and only then steps the queues, collecting scene requests until nothing is
 * left.
 */
#include "script_fixture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Event/FieldMenuFactory.h"
#include "Event/TMessageCommand.h"
#include "Event/TScriptManager.h"
#include "EventCommand/TGameStateCommands.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Map/TMapEventRecord.h"
#include "Menu/InstallFieldMenus.h"
#include "support/d3dx_matrices.h"

namespace script_test {

using namespace vornSDK;

std::string KindOf(const TEventCommand& command) {
  int status = 0;
  // The demangler returns a buffer from malloc, so the pointer must release it with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(command).name(), nullptr, nullptr, &status),
                                               std::free);
  return status == 0 ? name.get() : typeid(command).name();
}

void ScriptTest::SetUp() {
  FieldObjectTest::SetUp();
  // A fatal assertion in the base SetUp only returns from that function, so the failure has to be
  // checked here.
  if (HasFatalFailure()) return;
  eye = DX8::CreateFrame("Camera", vorn_test::Identity());
  target = DX8::CreateFrame("Target", vorn_test::Translation(0, 0, 5));
  TEventManager* events = GetEventManager();
  events->SetScene(scene);
  events->SetCameraFrames(eye, target);
  TScriptManager::RegisterScripts();
  InstallFieldMenus();
  FieldStopFlag = 0;
  ReturnPointMapName.clear();
  ReturnPointIsTown = 0;
  BackFromDungeonFlag = 0;
  GetInterfaceManager()->fadeLevel = 0;
}

void ScriptTest::TearDown() {
  FieldMenuFactory = TFieldMenuFactory();
  FieldStopFlag = 0;
  ReturnPointMapName.clear();
  BackFromDungeonFlag = 0;
  FieldObjectTest::TearDown();
}

TEventObject& ScriptTest::Place(uint32_t number, const std::string& settings, const D3DXVECTOR3& position) {
  TMapEventRecord record;
  record.number = number;
  record.name = "object" + std::to_string(number);
  record.settingsText = settings;
  smart_ptr<TEventObject> object(new TEventObject(record, nullptr));
  object->GetFrame()->localMatrix = vorn_test::Translation(position.x, position.y, position.z);
  object->GetFrame()->SetDirty();
  GetEventManager()->AddEventObject(object);
  // The local pointer ends here, so the reference is good only while the event manager holds the
  // object.
  return *object;
}

void ScriptTest::Maps(const std::vector<std::string>& maps, const std::vector<vorn_tools::TreasureTableRow>& treasures) {
  std::vector<vorn_tools::FieldTableRow> rows;
  for (const std::string& map : maps) {
    vorn_tools::FieldTableRow row = field_objects_test::DungeonRow(map, 0);
    row.music = map + ".ogg";
    row.floor = 3;
    rows.push_back(row);
  }
  Tables(rows, {}, treasures);
}

std::vector<TEventCommand*> ScriptTest::BuiltSince(uint32_t firstSerial) const {
  std::vector<TEventCommand*> built;
  // Serials without a command are skipped. Comparing with != keeps the walk correct even if the
  // counter wraps to 0.
  for (uint32_t serial = firstSerial; serial != TEventCommand::PeekNextSerial(); ++serial) {
    if (TEventCommand* command = GetEventManager()->GetCommand(serial)) built.push_back(command);
  }
  return built;
}

QueueRun ScriptTest::Run(const std::string& script, const std::string& argument, uint32_t number) {
  QueueRun run;
  const uint32_t first = TEventCommand::PeekNextSerial();
  TScriptManager::GetScript(script)(number, argument);
  // The commands are inspected before the first RunQueues, while the manager still lists them.
  for (TEventCommand* command : BuiltSince(first)) {
    run.kinds.push_back(KindOf(*command));
    if (auto* music = dynamic_cast<TPlayMusicCommand*>(command)) run.music.push_back(music->GetMusicName());
    if (auto* message = dynamic_cast<TMessageCommand*>(command)) run.texts.push_back(message->GetText());
  }
  TEventManager* events = GetEventManager();
  // At most 400 frames, so a queue that never drains still ends the run.
  while (run.frames < 400) {
    ++run.frames;
    const bool empty = events->RunQueues();
    const SceneRequest request = events->TakeSceneRequest();
    if (request.code != SceneNone) run.requests.push_back(request);
    if (empty && events->GetPendingCount() == 0) break;
  }
  run.fade = GetInterfaceManager()->fadeLevel;
  run.stopFlag = FieldStopFlag;
  return run;
}

}  // namespace script_test
