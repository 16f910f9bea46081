// Scripts that change their own event object: meshes, motions, push
// types, its trigger and visual, pop points, treasure boxes, camera shakes.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(AddPointSprite)
NISE_PARTIAL_SCRIPT(TriggerOff)
NISE_PARTIAL_SCRIPT(Comment)
NISE_PARTIAL_SCRIPT(PopPointOn)
NISE_PARTIAL_SCRIPT(PopPointOff)
NISE_PARTIAL_SCRIPT(VisualOn)
NISE_PARTIAL_SCRIPT(VisualOff)
NISE_PARTIAL_SCRIPT(ShakeCamera)
NISE_PARTIAL_SCRIPT(PopTreasureBox)
NISE_PARTIAL_SCRIPT(SetTob)
NISE_PARTIAL_SCRIPT(SetMesh)
NISE_PARTIAL_SCRIPT(SetExtensionTob)
NISE_PARTIAL_SCRIPT(SetExt)
NISE_PARTIAL_SCRIPT(SetPushType)
NISE_PARTIAL_SCRIPT(SetCollisionPushType)
NISE_PARTIAL_SCRIPT(SetAnimationNo)

}  // namespace niseScript
