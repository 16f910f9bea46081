// After the earthquake the drunkard lies slumped in his pose and Sherad is
// gone from the tavern; before it both stay as the map made them.
#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Tavern/TavernScripts.h"
#include "Event/niseScript/Tavern/TavernTalks.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace niseScript {

namespace {

constexpr uint32_t SlumpedMotion = 40;

// A body mesh without that motion keeps its own (the log names the object).
void Slump(uint32_t number) {
  TEventObject* object = FindObject(number);
  if (!HasMotion(object, SlumpedMotion)) return;
  object->GetCharacter()->GetMainMesh()->SetMotion(SlumpedMotion);
}

// Out of sight and out of reach: no talk starts, and the hidden body yields
// to whoever walks into it.
void Remove(uint32_t number) {
  TEventObject* object = FindObject(number);
  if (object == nullptr) return;
  object->DisableTrigger();
  object->Hide();
  object->GetCharacter()->SetBodyRank(0);
}

}  // namespace

void BeforBarBody(uint32_t eventNumber, std::string) {
  using namespace tavern;
  if (!FlagSet(AfterQuakeFlag)) return;
  if (eventNumber == Belf) Slump(Belf);
  else if (eventNumber == Sherad) Remove(Sherad);
}

}  // namespace niseScript
