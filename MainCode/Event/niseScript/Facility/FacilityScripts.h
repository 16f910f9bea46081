// The facilities' registered scripts: each names its keeper, chest or
// floor by a fixed object number and ignores its argument, but for the
// motion hold, which reads its motion and frame from it.
#pragma once

#include <cstdint>
#include <string>

namespace niseScript {

// The service keepers: a short greeting, then the service's menu; the
// storage keeper's and the monster book's without a greeting.
void Barn(uint32_t eventNumber, std::string argument);
void BlackSmith(uint32_t eventNumber, std::string argument);
void WeponShop(uint32_t eventNumber, std::string argument);
void ItemShop(uint32_t eventNumber, std::string argument);
void BlackSmithShop(uint32_t eventNumber, std::string argument);
void BuildUp(uint32_t eventNumber, std::string argument);
void EnemyBook(uint32_t eventNumber, std::string argument);

// The tutorial explanations: the town's facilities on a camera tour, the
// transporter's return place, the relay points.
void ExpSave(uint32_t eventNumber, std::string argument);
void ExpTP(uint32_t eventNumber, std::string argument);
void ExpWay(uint32_t eventNumber, std::string argument);

// The training ground, and a person frozen on one frame ("motion:frame").
void Training(uint32_t eventNumber, std::string argument);
void StopAnimationNo(uint32_t eventNumber, std::string argument);

// The extra dungeon: its guide at the entrance, the entrance's two chests,
// and the boss floor's spawns, defeat count and opening.
void ExtraMapIn(uint32_t eventNumber, std::string argument);
void ExtraTreasureWepon(uint32_t eventNumber, std::string argument);
void ExtraTreasureRing(uint32_t eventNumber, std::string argument);
void Before_ExtraTreasureWepon(uint32_t eventNumber, std::string argument);
void Before_ExtraTreasureRing(uint32_t eventNumber, std::string argument);
void ExtraBossIn(uint32_t eventNumber, std::string argument);
void ExtraBossOut(uint32_t eventNumber, std::string argument);
void ExtraBoss_1(uint32_t eventNumber, std::string argument);
void ExtraBoss_2(uint32_t eventNumber, std::string argument);
void ExtraBoss_3(uint32_t eventNumber, std::string argument);
void ExtraBoss_4(uint32_t eventNumber, std::string argument);
void ExtraBoss_5(uint32_t eventNumber, std::string argument);

// The blacksmith's barrel of spare gear, and the alchemist's coin exchange.
void CopperWepon(uint32_t eventNumber, std::string argument);
void Scholar(uint32_t eventNumber, std::string argument);

}  // namespace niseScript
