/*
 * Keeps one map's boxes, dropped items, pop points, enemies and particle objects, and carries what
 * should last from one visit to the next. SetUpMap comes first, since it stores the scene and
 * camera that later spawns and drops are given; Update then runs each frame, and LeaveMap detaches
 * everything and lets the scene go. The visited flag ties the visits together: while it is clear,
 * SetUpMap rolls new treasure, and Elapse clears it again. Enemies enter through SpawnEnemy, which
 * files the character here and its status with the status manager under the same id.
 */
#include "Field/TFieldObjectManager.h"

#include "Char/CharacterCreation.h"
#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/TWalkList.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include <algorithm>
#include "Field/FieldDraws.h"
#include "Field/FieldMonsterMakers.h"
#include "Field/MonsterAppearance.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Global/HitServices.h"
#include "Global/ItemServices.h"
#include "Map/TIMap.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace field_draws;

namespace {

// Sound of a random box appearing.
constexpr uint32_t BoxAppearSe = 30;

// A map without a field row counts as one that keeps its state.
bool Keeps(const TFieldRecord* field) { return field == nullptr || field->keepState != 0; }

}  // namespace

TFieldObjectManager::TFieldObjectManager(const std::string& mapFileName, TFieldManager* owner)
    : mapFileName(mapFileName), owner(owner) {}

// The owner given at construction wins; the singleton serves only when that is null.
TFieldManager* TFieldObjectManager::Fields() const { return owner != nullptr ? owner : GetFieldManager(); }

TFieldObjectManager::~TFieldObjectManager() {
  // Pop points hold enemy statuses that point back at them.
  popPoints.clear();
}

// ---- map entry -----------------------------------------------------------------

uint32_t TFieldObjectManager::SetUpMap(TIMap& map, VTL::smart_ptr<DX8::CFrame> sceneFrame,
                                       VTL::smart_ptr<DX8::CFrame> cameraFrame) {
  return SetUpMap(map.GetMapPart()->eventRecords, sceneFrame, cameraFrame);
}

uint32_t TFieldObjectManager::SetUpMap(const std::vector<TMapEventRecord>& placementRows,
                                       VTL::smart_ptr<DX8::CFrame> sceneFrame,
                                       VTL::smart_ptr<DX8::CFrame> cameraFrame) {
  scene = sceneFrame;
  camera = cameraFrame;
  TFieldManager* fields = Fields();
  // Has to precede the box placement, because PlaceRandomTreasureBox reads its chances from the
  // current row, as LeaveMap later reads whether to keep the state.
  const TFieldRecord* field = fields->SetCurrentMap(mapFileName);

  // True on the first entry and again on the first entry after Elapse; other returns keep the
  // boxes rolled before.
  if (!visited) {
    treasurePoints.clear();
    for (const TMapEventRecord& row : placementRows) {
      if (row.fileName != TreasurePointFile) continue;
      TPlacementRecord point;
      point.position = row.position;
      point.orientation = row.direction;
      treasurePoints.push_back(point);
    }
    // Goes before the random boxes so that they cannot use up the last free point.
    PlaceSpecialBox();
    if (field != nullptr) {
      // The two bounds may stand in either order in the row. With 2 and 5 the remainder is taken
      // by 4, giving 2 to 5 boxes, both ends included.
      const uint16_t lo = std::min(field->fewestTreasures, field->mostTreasures);
      const uint16_t hi = std::max(field->fewestTreasures, field->mostTreasures);
      const uint32_t count = lo + Draw() % (hi - lo + 1u);
      // The count is an upper limit, as the call places nothing once the treasure points have run
      // out.
      for (uint32_t i = 0; i < count; ++i) PlaceRandomTreasureBox();
    }
  }

  for (const TMapEventRecord& row : placementRows) {
    if (row.fileName != TreasureBoxFile) continue;
    TTreasureBoxRecord* box = fields->GetTreasureBox(row.recordId);
    // The placed flag lives in the field manager's table, not in this map, so a fixed box is
    // created once and not again on later visits, even after Elapse.
    if (box == nullptr || box->placed != 0) continue;
    PlaceItemBox(box->itemId, box->look != 0, row.position, row.direction);
    // Marks the row when the box is placed, not when a player opens it.
    fields->OpenTreasureBox(row.recordId);
  }

  // Boxes kept from an earlier visit were detached by LeaveMap and need the new scene.
  for (const auto& box : treasureBoxes) box->Attach(scene);

  // Ordinary pop points already known by their number are carried over with their state, while
  // extra ones are made anew on each entry. A number that is no longer among the rows is dropped
  // with the old map.
  PopPointMap rebuilt;
  for (const TMapEventRecord& row : placementRows) {
    if (row.fileName == PopPointFile) {
      const auto kept = popPoints.find(row.number);
      rebuilt[row.number] =
          kept != popPoints.end()
              ? kept->second
              : VTL::smart_ptr<TPopPoint>(new TPopPoint(this, row.number, row.recordId, row.position, row.scale));
    } else if (row.fileName == ExtraPopPointFile) {
      rebuilt[row.number] =
          VTL::smart_ptr<TPopPoint>(new TExtraPopPoint(this, row.number, row.recordId, row.position, row.scale));
    }
  }
  popPoints.swap(rebuilt);
  rebuilt.clear();
  // Lets an unknown pop point id be logged once more during this visit.
  missingPopPoints.clear();

  for (const auto& item : droppedItems) item->Attach(scene);
  // Takes the old value of the flag, so it must stay above the line that sets it; that is how a
  // point tells a fresh map from a return.
  for (const auto& [id, point] : popPoints) point->Restore(visited);

  // On a return the answer is how far the field clock has moved since LeaveMap; a fresh map
  // answers 0.
  if (visited) return GetFieldClock() - leaveTime;
  visited = true;
  return 0;
}

void TFieldObjectManager::PlaceSpecialBox() {
  // Only an extra-class hero gets this box, and only on floors that leave 1 when divided by 5,
  // such as 1, 6 and 11. It uses up a treasure point like a random box.
  if (!GetStatusManager()->GetHeroStatus()->IsExtraClass() || mapFileName == NoSpecialBoxMap) return;
  if (treasurePoints.empty() || *Fields()->GetFloor() % 5 != 1) return;
  const TPlacementRecord point = TakeTreasurePoint();
  PlaceItemBox(SpecialBoxItem, false, point.position, point.orientation);
}

TPlacementRecord TFieldObjectManager::TakeTreasurePoint() {
  auto taken = treasurePoints.begin();
  // The list must not be empty, or the remainder divides by zero; both callers check this first.
  // The point is copied and then erased, so no two boxes share a spot.
  std::advance(taken, Draw() % treasurePoints.size());
  const TPlacementRecord point = *taken;
  treasurePoints.erase(taken);
  return point;
}

void TFieldObjectManager::AdvancePopPoints(uint32_t frames) {
  // A map not yet entered, or reset by Elapse, has no running points to move forward.
  if (!visited) return;
  for (const auto& [id, point] : popPoints) point->Advance(frames);
}

// ---- boxes -----------------------------------------------------------------------

void TFieldObjectManager::PlaceItemBox(uint32_t itemId, bool gradeOne, const D3DXVECTOR3& position,
                                       const D3DXVECTOR3& direction) {
  const uint32_t serial = CreateItemSerial(itemId);
  treasureBoxes.push_back(VTL::smart_ptr<TTreasureBox>(
      new TItemTreasureBox(serial, position, direction, scene, gradeOne ? 1 : 0, false)));
}

void TFieldObjectManager::PlaceMoneyBox(const TPlacementRecord& point, uint8_t grade, const TFieldRecord& field) {
  // The amount grows with the cube of the floor plus 5. Floor 5 gives a base of 10 and so 1000; at
  // grade 0 the share makes that 150, and the spread starts at 0.9, so a Fraction of 0 yields
  // about 135. The cast drops the decimals.
  const float share = grade != 0 ? 0.2f : 0.15f;
  const float spread = Fraction(Draw()) * 0.20000005f + 0.9f;
  const float base = static_cast<float>(field.GetFloor() + 5);
  const uint32_t amount = static_cast<uint32_t>(base * base * base * spread * share);
  treasureBoxes.push_back(VTL::smart_ptr<TTreasureBox>(
      new TMoneyTreasureBox(point.position, point.orientation, scene, grade, amount, true)));
}

void TFieldObjectManager::PlaceRandomTreasureBox() {
  TFieldManager* fields = Fields();
  const TFieldRecord* field = fields->GetCurrentField();
  if (treasurePoints.empty() || field == nullptr) return;
  // The flag silences only the sound; the box is placed either way.
  if (FieldStopFlag == 0) GetSoundManager()->PlaySe(BoxAppearSe, 0, false, true);
  const TPlacementRecord point = TakeTreasurePoint();

  // Grade 2 is tried first and grade 1 only when it fails. With chances of 10 and 50 percent,
  // grade 1 comes up in 45 percent of the draws.
  uint8_t grade = 0;
  if (Chance(field->chances[2])) {
    grade = 2;
  } else if (Chance(field->chances[1])) {
    grade = 1;
  }
  // An enemy box can come at any grade, and it skips the choice of contents below.
  if (Chance(field->chances[0])) {
    treasureBoxes.push_back(VTL::smart_ptr<TTreasureBox>(new TEnemyTreasureBox(
        point.position, point.orientation, scene, grade, static_cast<uint16_t>(field->GetEnemyLevel()), true)));
    return;
  }

  // A placeholder for grade 2, whose rows are filtered by their special flag and not by kind.
  uint16_t content = 6;
  if (grade != 2) {
    // The thresholds are running totals and must rise, the last being the whole. With 10, 30, 50,
    // 60, 80, 100 and a Fraction of 0.55, v is 55 and content becomes 3; below 10 it is money, and
    // from 80 up the preset 5 stands.
    const float* thresholds = grade == 0 ? field->weightsA : field->weightsB;
    const float v = Fraction(Draw()) * thresholds[5];
    if (v < thresholds[0]) {
      PlaceMoneyBox(point, grade, *field);
      return;
    }
    content = 5;
    for (uint16_t t = 1; t < 5; ++t) {
      if (v < thresholds[t]) {
        content = t;
        break;
      }
    }
  }

  const bool extra = GetStatusManager()->GetHeroStatus()->IsExtraClass();
  const uint32_t heroLevel = GetStatusManager()->GetHeroStatus()->GetLevel();
  // The lower of hero level and floor picks the rows, so a level 40 hero on floor 12 finds level
  // 12 treasure.
  const uint32_t level = std::min(heroLevel, field->GetFloor());
  std::vector<std::pair<uint32_t, uint32_t>> candidates;  // item id, running weight
  uint32_t total = 0;
  for (const TTreasureRecord& row : *fields->GetTreasureList()) {
    if (row.lowestLevel > level || level > row.highestLevel) continue;
    // Grade 2 draws from the special rows alone, whatever their kind; grade 1
    // adds the rare rows to the plain ones.
    if (grade == 2) {
      if (row.specialFlag == 0) continue;
    } else if (row.specialFlag != 0 || row.kind != content || (row.extraClassFlag != 0 && !extra) ||
               (row.rareFlag != 0 && grade == 0)) {
      continue;
    }
    total += row.weight;
    candidates.emplace_back(row.itemId, total);
  }
  // No fitting row, or only rows of zero weight, turns the box into money on the point already
  // taken. It also keeps the remainder below from dividing by zero.
  if (total == 0) {
    PlaceMoneyBox(point, grade, *field);
    return;
  }
  // The first running weight above r wins. Weights 3, 2 and 5 run 3, 5, 10, so an r of 3 picks the
  // second row. A row of zero weight can never win.
  const uint32_t r = Draw() % total;
  uint32_t itemId = candidates.back().first;
  for (const auto& [id, running] : candidates) {
    if (running > r) {
      itemId = id;
      break;
    }
  }
  const uint32_t serial = CreateItemSerial(itemId);
  treasureBoxes.push_back(VTL::smart_ptr<TTreasureBox>(
      new TItemTreasureBox(serial, point.position, point.orientation, scene, grade, true)));
}

// ---- enemies ---------------------------------------------------------------------

uint32_t TFieldObjectManager::SpawnEnemy(const D3DXVECTOR3& position, const D3DXVECTOR3& facing,
                                         const VTL::smart_ptr<TEnemyStatus>& status) {
  // The status must be non-null and carry its monster data. The character's id links everything
  // here: the character is filed under it in this map and the status under it with the status
  // manager, before the battle method and first state are made from the character alone.
  const TMonsterData& data = *status->MonsterData;
  TStatusManager* statuses = GetStatusManager();
  VTL::smart_ptr<TCharacter> monster =
      CreateMonster(*statuses->GetMonsterModel(data.MonsterId), position, facing, scene, data.Scale);
  if (!data.VoiceBank.empty()) monster->LoadVoices(data.VoiceBank);
  SetupMonsterAppearance(monster.get(), data);
  if (data.RankFlag != 0) monster->SetBodyRank(3);
  RegisterBody(monster.get());
  AddHitTarget(monster.get());
  const uint32_t id = monster->GetId();
  characters[id] = monster;
  statuses->AddEnemyStatus(id, status);
  monster->SetBattleMethod(VTL::smart_ptr<TBattleMethod>(NewEnemyBattleMethod(monster.get())));
  monster->ChangeState(VTL::smart_ptr<TCharState>(NewEnemyAppearState(monster.get(), false)));
  return id;
}

uint32_t TFieldObjectManager::SpawnEnemyInArea(uint32_t monsterId, uint16_t level, const D3DXVECTOR3& low,
                                               const D3DXVECTOR3& high, const D3DXVECTOR3& facing,
                                               TPopPoint* owner) {
  // Starts from the middle of the area at its lower height, which stands on any axis too narrow
  // for the body. Otherwise the radius is kept clear at both ends: from 0 to 10 with radius 2, x
  // falls between 2 and 8, while radius 5 leaves it at 5.
  D3DXVECTOR3 start((low.x + high.x) * 0.5f, low.y, (low.z + high.z) * 0.5f);
  const float radius = GetStatusManager()->GetMonsterData(monsterId)->BodyRadius;
  if (low.x + radius < high.x - radius) {
    start.x = (low.x + radius) + (high.x - radius - (low.x + radius)) * Fraction(Draw());
  }
  if (low.z + radius < high.z - radius) {
    start.z = (low.z + radius) + (high.z - radius - (low.z + radius)) * Fraction(Draw());
  }
  VTL::smart_ptr<TEnemyStatus> status(new TEnemyStatus(monsterId, level, owner, start));
  const uint32_t id = SpawnEnemy(start, facing, status);
  // The pop point shares the very status filed for the character, so both see the same changes. A
  // null owner is allowed.
  if (owner != nullptr) owner->SetEnemy(status);
  return id;
}

void TFieldObjectManager::UpdateEnemies() {
  // Terminating takes a character out of the maps; the finished ones are
  // ended after the walk.
  std::vector<VTL::smart_ptr<TCharacter>> finished;
  for (const auto& [id, enemy] : characters) {
    if (enemy->Update()) finished.push_back(enemy);
  }
  for (const auto& enemy : finished) {
    enemy->Terminate();
    // Harmless when Terminate has already removed the entry, and the finished list keeps the
    // character alive until both calls are done.
    characters.erase(enemy->GetId());
  }
}

// ---- per frame -------------------------------------------------------------------

void TFieldObjectManager::UpdateDroppedItems() {
  for (auto item = droppedItems.begin(); item != droppedItems.end();) {
    // A true answer from Update means the item is done; erase then supplies the next iterator, as
    // the old one is no longer valid.
    item = (*item)->Update() ? droppedItems.erase(item) : std::next(item);
  }
}

void TFieldObjectManager::Update() {
  UpdateDroppedItems();
  for (auto box = treasureBoxes.begin(); box != treasureBoxes.end();) {
    box = (*box)->Update() ? treasureBoxes.erase(box) : std::next(box);
  }
  // A spawn or a death during the walk must not disturb it.
  // Kept from one frame to the next, so that the walk allocates nothing.
  static TWalkList<VTL::smart_ptr<TPopPoint>> popPointWalk;
  TWalkList<VTL::smart_ptr<TPopPoint>>::Walk points(popPointWalk);
  // The walk holds shared pointers of its own, so a point removed from the map meanwhile stays
  // alive until its turn is over.
  for (const auto& entry : popPoints) points.items.push_back(entry.second);
  for (const auto& point : points.items) point->Update();
  // Follows the pop points, so an enemy one of them has just spawned is updated within the same
  // frame.
  UpdateEnemies();
  for (auto object = fieldObjects.begin(); object != fieldObjects.end();) {
    object = (*object)->Update() ? fieldObjects.erase(object) : std::next(object);
  }
}

// The shortened frame for time spent away: boxes, pop points and particle objects are left out,
// the points having AdvancePopPoints for that.
void TFieldObjectManager::CatchUpFrame() {
  UpdateDroppedItems();
  UpdateEnemies();
}

uint32_t TFieldObjectManager::CatchUp(uint32_t framesAway) {
  // The cap bounds the work done at once after a long absence. The answer is the number of frames
  // really run, which may be less than was asked for.
  const uint32_t frames = std::min(framesAway, MaxCatchUpFrames);
  for (uint32_t i = 0; i < frames; ++i) {
    CatchUpFrame();
    UpdateBodies();
  }
  return frames;
}

void TFieldObjectManager::DropItem(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& normal) {
  droppedItems.push_back(VTL::smart_ptr<TDroppedItem>(new TDroppedItem(serial, position, normal, scene)));
}

void TFieldObjectManager::AddObject(const VTL::smart_ptr<TParticleObject>& object) {
  // Raised before anything is attached or filed, so a null object leaves the list unchanged.
  if (!object) VORN_THROW(Common::CNullPointerException, "null");
  object->Attach(scene, camera);
  fieldObjects.push_back(object);
}

// ---- leaving and the world's events ------------------------------------------------

void TFieldObjectManager::LeaveMap() {
  // Decides what outlasts the visit. When the state is not kept, the serials of dropped items are
  // deleted and every box is discarded and removed; when it is, only opened boxes go.
  const bool keep = Keeps(Fields()->GetCurrentField());
  for (const auto& item : droppedItems) {
    item->Detach();
    if (!keep) DeleteItemSerial(item->GetItem()->serial);
  }
  for (auto box = treasureBoxes.begin(); box != treasureBoxes.end();) {
    (*box)->Detach();
    if (!keep) (*box)->Discard();
    box = !keep || (*box)->IsOpened() ? treasureBoxes.erase(box) : std::next(box);
  }
  for (const auto& object : fieldObjects) object->Detach();
  fieldObjects.clear();
  for (const auto& [id, point] : popPoints) point->Leave();
  // Terminate takes characters out of the maps, so the walk runs over a copy; the copy also keeps
  // each one alive until the walk ends.
  const CharacterMap leaving = characters;
  for (const auto& [id, enemy] : leaving) enemy->Terminate();
  characters.clear();
  // SetUpMap subtracts this on the next entry to learn how long the map was left.
  leaveTime = GetFieldClock();
  // Released last, after everything has been detached, so that a kept manager does not hold on to
  // the scene of a map that has been left.
  scene.reset();
  camera.reset();
}

void TFieldObjectManager::Elapse() {
  for (const auto& [id, point] : popPoints) point->Elapse();
  for (auto item = droppedItems.begin(); item != droppedItems.end();) {
    item = (*item)->Elapse() ? droppedItems.erase(item) : std::next(item);
  }
  for (auto box = treasureBoxes.begin(); box != treasureBoxes.end();) {
    // Fixed boxes stay, because their placed flag would stop SetUpMap from making them again;
    // random ones are discarded and rolled anew.
    if (!(*box)->IsRandom()) {
      ++box;
      continue;
    }
    (*box)->Discard();
    box = treasureBoxes.erase(box);
  }
  barrels.clear();
  // Makes the next SetUpMap treat the map as new: treasure points are gathered again and the pop
  // points restored as on a first visit.
  visited = false;
}

void TFieldObjectManager::DropDungeon() {
  // A map whose flag is clear is passed over, so after Elapse this does nothing until the next
  // entry.
  if (!visited) return;
  for (const auto& [id, point] : popPoints) point->DropDungeon();
}

// ---- pop point switches -------------------------------------------------------------

TPopPoint* TFieldObjectManager::FindPopPoint(uint32_t placementId) {
  const auto found = popPoints.find(placementId);
  if (found != popPoints.end()) return found->second.get();
  // The insert succeeds only for an id not seen missing before, so a script asking every frame
  // logs a single line per visit.
  if (!missingPopPoints.insert(placementId).second) return nullptr;
  Common::WriteLogLine(Common::MakeString("%luはないぽい。確認して", static_cast<unsigned long>(placementId)),
               "TFieldObjectManager");
  return nullptr;
}

bool TFieldObjectManager::IsPopPointActive(uint32_t placementId) {
  TPopPoint* point = FindPopPoint(placementId);
  // An unknown id counts as inactive.
  return point != nullptr && point->IsActive();
}

void TFieldObjectManager::EnablePopPoint(uint32_t placementId) {
  // An unknown id changes nothing beyond the log line from the lookup.
  if (TPopPoint* point = FindPopPoint(placementId)) point->Enable();
}

void TFieldObjectManager::DisablePopPoint(uint32_t placementId) {
  if (TPopPoint* point = FindPopPoint(placementId)) point->Disable();
}
