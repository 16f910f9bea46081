// Map effects, traps, animated gimmicks, barrels and sounds.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(MapEffect)
NISE_PARTIAL_SCRIPT(MapEffectDelay)
NISE_PARTIAL_SCRIPT(MapEffectCount)
NISE_PARTIAL_SCRIPT(MapEffectCountDelay)
NISE_PARTIAL_SCRIPT(TrapOn)
NISE_PARTIAL_SCRIPT(TrapOff)
NISE_PARTIAL_SCRIPT(TrapAction)
NISE_PARTIAL_SCRIPT(SetGimmickAnimation)
NISE_PARTIAL_SCRIPT(StepGimmickAnimation)
NISE_PARTIAL_SCRIPT(BarrelDropItem)
NISE_PARTIAL_SCRIPT(PlaySe)

}  // namespace niseScript
