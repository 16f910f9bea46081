// Map and scene changes: the title, maps, towns, dungeon exits, magic
// circles, the transporter and teleport point, and the extra dungeon's steps.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(TitleChange)
NISE_PARTIAL_SCRIPT(TownChange)
NISE_PARTIAL_SCRIPT(DropDungeon)
NISE_PARTIAL_SCRIPT(MagicChange)
NISE_PARTIAL_SCRIPT(BlackChange)
NISE_PARTIAL_SCRIPT(ReturnChange)
NISE_PARTIAL_SCRIPT(TP)
NISE_PARTIAL_SCRIPT(Before_TP)
NISE_PARTIAL_SCRIPT(ExtraMapChange)
NISE_PARTIAL_SCRIPT(ExtraDungeon)
NISE_PARTIAL_SCRIPT(ExtraDropDungeon)
NISE_PARTIAL_SCRIPT(ExtraBarnOut)
NISE_PARTIAL_SCRIPT(ExtraTimeOver)

}  // namespace niseScript
