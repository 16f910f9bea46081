/*
 * Gives each map event test a reset manager, empty field tables and four scripts that only record
 * that they were started. Started scripts append to one list shared by the whole file, which SetUp
 * clears and TakeStarts empties as it returns it. Objects and the hero are built from bare frames
 * without any files and handed to the manager, so tests can drive it directly.
 */
#include "map_event_fixture.h"

#include "Char/TCharacterModel.h"
#include "Event/TScriptManager.h"
#include "GameSeams.h"
#include "Global/GameState.h"
#include "dx/dx8_3d/vornFrame.h"
#include "support/empty_field_tables.h"

namespace map_event_test {
namespace {

std::vector<Start> starts;

// The script's name is a template argument, so every name gets a plain function of its own that
// can be registered and still knows what to record.
template <char... Name>
void Note(uint32_t number, std::string argument) {
  static const char name[] = {Name..., 0};
  starts.push_back(Start{name, number, std::move(argument)});
}

smart_ptr<vornSDK::DX8::CFrame> Node(const char* name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

}  // namespace

void MapEventTest::SetUp() {
  InstallGameSeams();
  vorn_test::InstallEmptyFieldTables();
  Manager().Reset();
  GameOverFlag = 0;
  starts.clear();
  TScriptManager::Register("A", Note<'A'>);
  TScriptManager::Register("B", Note<'B'>);
  TScriptManager::Register("C", Note<'C'>);
  TScriptManager::Register("TrapOn", Note<'T', 'r', 'a', 'p', 'O', 'n'>);
}

void MapEventTest::TearDown() { Manager().Reset(); }

std::vector<Start> MapEventTest::TakeStarts() { return std::exchange(starts, {}); }

TCharacter& MapEventTest::Hero(const D3DXVECTOR3& position) {
  // The figure is built and handed to the manager on the first call of a test; later calls only
  // move it.
  if (!hero) {
    smart_ptr<vornSDK::DX8::CFrame> body = Node("body");
    smart_ptr<vornSDK::DX8::CFrame> visual = Node("visual");
    body->AddChild(visual);
    vornSDK::DX8::CMesh8* main = &visual->AddMesh(vornSDK::DX8::CMesh8());
    smart_ptr<TCharacterModel> model(new TCharacterModel(body, visual, main, Node("shadow"), nullptr, {}));
    hero = smart_ptr<TCharacter>(new TCharacter(body, model, 0.5f, {}, {}));
    Manager().SetHero(hero);
  }
  hero->SetPosition(position);
  return *hero;
}

TEventObject& MapEventTest::Place(uint32_t number, const TMapEventRecord& record, const std::string& settings,
                                  const D3DXVECTOR3& scale) {
  smart_ptr<TEventObject> object(new TEventObject(number));
  object->SetFrame(Node("event"));
  object->SetScale(scale);
  // The trigger must exist before the settings are parsed, since lines such as TYPE0 throw without
  // one. Kind 0 means no trigger.
  if (record.triggerKind != 0) object->CreateTrigger(record);
  object->ParseRecord(settings);
  Manager().AddEventObject(object);
  return *object;
}

TMapEventRecord TriggerRecord(uint32_t kind, float radius, const D3DXVECTOR3& box) {
  TMapEventRecord record;
  record.triggerKind = kind;
  record.triggerRadius = radius;
  record.boxSize = box;
  return record;
}

}  // namespace map_event_test
