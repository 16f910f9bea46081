// A fight in the arena, 1,200 frames: the hero swings at the sample game's two
// monsters (with its AI tables) on a fixed schedule from a fixed seed. The ordinary
// monster reacts, dies, drops its item, gives its experience and is counted
// in the book; the class-1 monster is left standing at 0 hit points. The
// trace of the fight (state changes with their motion, contacts with the
// swing, target and damage, effects, sounds, drops, experience and the book)
// equals the stored one, and a second run gives the same trace.
//
// VORN_UPDATE_GOLDEN=1 stores the trace of this run instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Char/composite/THeroBattleMethod.h"
#include "Common/vornRandom.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Item/TItemManager.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"
#include "character_fixture.h"
#include "formats/enemy_ai_table_writer.h"
#include "monster_kit.h"
#include "support/memory_stream.h"
#include "support/sample_game_dir.h"

namespace monster_states_test {
namespace {

constexpr int Frames = 1200;
constexpr uint32_t SwingRow = 1;
// Two of the sample's monster kinds: the slime (class 0) and the Guardian,
// its copy made a monster of class 1 here (every monster of the sample dies
// when its hit points run out).
constexpr uint32_t OrdinaryKind = 1;
constexpr uint32_t StayingKind = 3030;
// The slime's drop.
constexpr uint32_t DropItem = 1001;
// The hero swings every 40 frames; each swing lasts 6 frames.
constexpr int SwingEvery = 40;
constexpr int SwingFrames = 6;
constexpr int16_t SwingPower = 30;
// The sounds the fight may start, as the sound bank of the fixture holds them.
constexpr uint32_t WatchedSounds[] = {5, 100, 101, 304};

class ArenaScenarioTest : public vorn_test::WithSuiteSampleGame<MonsterKit> {
 protected:
  struct TFighter {
    std::string name;
    smart_ptr<TCharacter> body;
    vornSDK::DX8::CMesh8 mesh;
    TEnemyStatus* status = nullptr;
    const void* lastState = nullptr;
    int32_t lastHp = 0;
  };

  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }

  void SetUp() override {
    MonsterKit::SetUp();
    if (HasFatalFailure()) return;
    // The sample game's monster kinds and AI tables.
    const auto archives = game->OpenArchives({"main.cr"});
    ASSERT_TRUE(archives);
    for (const char* table : {"EnemyAi.tbl", "EnemyAttackAi.tbl"}) {
      const auto stream = archives->OpenByName(table);
      ASSERT_TRUE(stream) << table;
      ASSERT_TRUE(std::string(table) == "EnemyAi.tbl" ? ReadEnemyAiTable(*stream) : ReadEnemyAttackAiTable(*stream));
    }
    TStatusManager sample(*archives);
    for (uint32_t id : {OrdinaryKind, StayingKind}) {
      ASSERT_NE(sample.GetMonsterDataTable().count(id), 0u) << id;
      GetStatusManager()->GetMonsterDataTable()[id] =
          smart_ptr<TMonsterData>(new TMonsterData(*sample.GetMonsterDataTable().at(id)));
    }
    GetStatusManager()->GetMonsterData(StayingKind)->MonsterClass = 1;
    // The monster's drop, lying on the floor as the item model.
    TItemRecord drop;
    drop.itemId = DropItem;
    drop.kind = TItem::KindPlain;
    drop.name = "石";
    drop.meshName = "item.msh";
    GetItemManager()->FileRecord(drop);
    hero->SetBattleMethod(smart_ptr<TBattleMethod>(new THeroBattleMethod(hero.get())));
    THitRecord row;
    row.key = SwingRow;
    row.reactionKind = 1;
    row.reactionForce = 1.0f;
    row.damageFactor = 1.0f;
    row.pushMode = 1;
    row.radius = 6.0f;
    row.contacts = 1;
    row.contactSound = 5;
    GetHitManager()->FileRecord(row);
  }
  void TearDown() override {
    LeaveField();
    MonsterKit::TearDown();
  }

  // The fighters still on the field leave it.
  void LeaveField() {
    for (TFighter& fighter : fighters) {
      if (!fighter.body) continue;
      fighter.body->Terminate();
      objects->GetCharacters().erase(fighter.body->GetId());
      fighter.body.reset();
    }
    // Nobody chases the hero any more.
    GetFieldManager()->GetChasers()->clear();
  }

  void Fighter(const std::string& name, uint32_t kindId, const D3DXVECTOR3& at) {
    TMonsterData* data = GetStatusManager()->GetMonsterData(kindId);
    TFighter& fighter = fighters.emplace_back();
    fighter.name = name;
    fighter.mesh = character_test::MotionMesh(lengths);
    fighter.body = character_test::MakeCharacter(scene, at, 0.5f, TCharacter::RankCharacter, &fighter.mesh,
                                                 character_test::PartCloth());
    TCharacter* body = fighter.body.get();
    smart_ptr<TEnemyStatus> status(new TEnemyStatus);
    status->MonsterId = kindId;
    status->MonsterData = data;
    // Five levels above the hero: worth experience.
    status->Level = GetStatusManager()->GetHeroStatus()->GetLevel() + 5;
    status->MaxHp = status->Hp = 150;
    GetStatusManager()->AddEnemyStatus(body->GetId(), status);
    fighter.status = status.get();
    fighter.lastHp = status->Hp;
    objects->GetCharacters()[body->GetId()] = fighter.body;
    GetHitManager()->AddCharacter(body);
    body->SetBattleMethod(smart_ptr<TBattleMethod>(new TEnemyBattleMethod(body)));
    body->ChangeState(smart_ptr<TCharState>(new TEnemyFindState(body)));
  }

  // The flat floor of the arena under every fighter that is still there.
  void Ground() {
    for (TFighter& fighter : fighters) {
      if (!fighter.body) continue;
      TCharacter& body = *fighter.body;
      D3DXVECTOR3 position = body.GetPosition() + *body.GetDisplacement();
      TCollisionQuery& query = *body.GetCollisionQuery();
      query.hitFloor = position.y <= 0.0f ? 1 : 0;
      query.groundFound = 1;
      query.groundPoint = D3DXVECTOR3(position.x, 0.0f, position.z);
      query.groundPlane = D3DXPLANE(0.0f, 1.0f, 0.0f, 0.0f);
      if (position.y < 0.0f) position.y = 0.0f;
      body.SetPosition(position);
      *body.GetDisplacement() = D3DXVECTOR3(0, 0, 0);
    }
  }

  std::vector<std::string> Fight() {
    vornSDK::Common::GetRandom().Seed(20261216);
    GetEventManager()->ClearPlayedEffects();
    GetEventManager()->ClearCreatedEffects();
    Hush();
    LeaveField();
    fighters.clear();
    fighters.reserve(2);
    PlaceHero({0, 0, 0});
    Fighter("slime", OrdinaryKind, {0, 0, 3});
    Fighter("guardian", StayingKind, {2, 0, 3});
    // The book's pages come from the kinds.
    TEnemyBookManager::Reset();
    std::vector<std::string> trace;
    const uint32_t startExperience = GetStatusManager()->GetHeroStatus()->GetExp();
    uint32_t experience = startExperience;
    const size_t startDrops = objects->GetDroppedItems().size();
    size_t drops = startDrops;
    int32_t defeats[2] = {0, 0};
    smart_ptr<THit> swing;
    int swings = 0;
    for (int frame = 0; frame < Frames; ++frame) {
      std::ostringstream line;
      if (frame % SwingEvery == 0) {
        GetHitManager()->AddHit(swing, SwingRow, hero.get(), nullptr);
        swing->basePower = SwingPower;
        ++swings;
      } else if (frame % SwingEvery == SwingFrames && swing) {
        swing->Finish();
        swing.reset();
      }
      objects->Update();
      Ground();
      GetHitManager()->Update();
      for (TFighter& fighter : fighters) {
        if (!fighter.body) continue;
        if (objects->GetCharacters().count(fighter.body->GetId()) == 0) {
          line << " " << fighter.name << " left";
          fighter.body.reset();
          continue;
        }
        const TCharState* state = fighter.body->GetState().get();
        if (state != fighter.lastState) {
          line << " " << fighter.name << " " << StateClassName(*state) << " m" << fighter.body->GetMainMesh()->motion;
          fighter.lastState = state;
        }
        if (fighter.status->Hp != fighter.lastHp) {
          line << " " << fighter.name << " struck by swing " << swings << " for " << fighter.lastHp - fighter.status->Hp
               << " to " << fighter.status->Hp;
          fighter.lastHp = fighter.status->Hp;
        }
      }
      for (const auto& played : GetEventManager()->GetPlayedEffects()) line << " effect " << played.effectNo;
      GetEventManager()->ClearPlayedEffects();
      for (const auto& created : GetEventManager()->GetCreatedEffects()) line << " contact " << created->GetEffectNo();
      GetEventManager()->ClearCreatedEffects();
      for (uint32_t sound : WatchedSounds) {
        if (Sounded(sound)) line << " sound " << sound;
      }
      Hush();
      if (objects->GetDroppedItems().size() != drops) {
        drops = objects->GetDroppedItems().size();
        line << " drops " << drops - startDrops;
      }
      if (GetStatusManager()->GetHeroStatus()->GetExp() != experience) {
        experience = GetStatusManager()->GetHeroStatus()->GetExp();
        line << " experience +" << experience - startExperience;
      }
      for (int i = 0; i < 2; ++i) {
        const uint32_t page = GetStatusManager()->GetMonsterData(i == 0 ? OrdinaryKind : StayingKind)->BookNumber;
        if (const TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(page);
            entry != nullptr && entry->GetDefeatCount() != defeats[i]) {
          defeats[i] = entry->GetDefeatCount();
          line << " book " << page << " " << defeats[i];
        }
      }
      if (!line.str().empty()) trace.push_back(std::to_string(frame) + ":" + line.str());
    }
    if (swing) swing->Finish();
    return trace;
  }

  std::vector<TFighter> fighters;
};

TEST_F(ArenaScenarioTest, TheFightFollowsItsStoredTraceAndRepeatsIt) {
  const std::vector<std::string> first = Fight();
  ASSERT_EQ(fighters.size(), 2u);
  EXPECT_FALSE(fighters[0].body) << "the ordinary monster died and left";
  ASSERT_TRUE(fighters[1].body) << "the class-1 monster stays";
  EXPECT_EQ(fighters[1].status->Hp, 0);
  EXPECT_EQ(objects->GetDroppedItems().size(), 1u);
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(GetStatusManager()->GetMonsterData(OrdinaryKind)->BookNumber)
                ->GetDefeatCount(),
            1);
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(GetStatusManager()->GetMonsterData(StayingKind)->BookNumber)
                ->GetDefeatCount(),
            0)
      << "a class-1 monster is not beaten";

  const std::string path = std::string(MONSTER_STATES_GOLDEN_DIR) + "/arena_fight.txt";
  if (const char* update = std::getenv("VORN_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream out(path);
    for (const std::string& line : first) out << line << "\n";
    ASSERT_TRUE(out) << "cannot write " << path;
    GTEST_SKIP() << "stored " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no stored trace at " << path;
  std::vector<std::string> stored;
  for (std::string line; std::getline(in, line);) stored.push_back(line);
  for (size_t i = 0; i < std::min(stored.size(), first.size()); ++i) {
    ASSERT_EQ(first[i], stored[i]) << "line " << i + 1 << " of " << path;
  }
  EXPECT_EQ(first.size(), stored.size());

  EXPECT_EQ(Fight(), first) << "a second run gives the same trace";
}

}  // namespace
}  // namespace monster_states_test
