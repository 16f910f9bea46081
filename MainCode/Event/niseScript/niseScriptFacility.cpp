// The services, the tutorial explanations, the town street, the extra
// dungeon's treasures and boss rooms, and the report of a carried-over save.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(Inn)
NISE_PARTIAL_SCRIPT(SavePoint)
NISE_PARTIAL_SCRIPT(Barn)
NISE_PARTIAL_SCRIPT(Befor_Kaumu)
NISE_PARTIAL_SCRIPT(Kaumu)
NISE_PARTIAL_SCRIPT(BlackSmith)
NISE_PARTIAL_SCRIPT(WeponShop)
NISE_PARTIAL_SCRIPT(ItemShop)
NISE_PARTIAL_SCRIPT(BlackSmithShop)
NISE_PARTIAL_SCRIPT(EnemyBook)
NISE_PARTIAL_SCRIPT(CopperWepon)
NISE_PARTIAL_SCRIPT(Training)
NISE_PARTIAL_SCRIPT(BuildUp)
NISE_PARTIAL_SCRIPT(ExpSave)
NISE_PARTIAL_SCRIPT(ExpTP)
NISE_PARTIAL_SCRIPT(ExpWay)
NISE_PARTIAL_SCRIPT(Befor_Rigimu)
NISE_PARTIAL_SCRIPT(Rigimu)
NISE_PARTIAL_SCRIPT(Scholar)
NISE_PARTIAL_SCRIPT(Befor_Town)
NISE_PARTIAL_SCRIPT(Town)
NISE_PARTIAL_SCRIPT(ExtraTreasureWepon)
NISE_PARTIAL_SCRIPT(ExtraTreasureRing)
NISE_PARTIAL_SCRIPT(Before_ExtraTreasureWepon)
NISE_PARTIAL_SCRIPT(Before_ExtraTreasureRing)
NISE_PARTIAL_SCRIPT(StopAnimationNo)
NISE_PARTIAL_SCRIPT(ExtraBossIn)
NISE_PARTIAL_SCRIPT(ExtraBossOut)
NISE_PARTIAL_SCRIPT(ExtraBoss_1)
NISE_PARTIAL_SCRIPT(ExtraBoss_2)
NISE_PARTIAL_SCRIPT(ExtraBoss_3)
NISE_PARTIAL_SCRIPT(ExtraBoss_4)
NISE_PARTIAL_SCRIPT(ExtraBoss_5)
NISE_PARTIAL_SCRIPT(ExtraMapIn)
NISE_PARTIAL_SCRIPT(LoadMsg)

}  // namespace niseScript
