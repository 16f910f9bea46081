/*
 * Sets a character's model piece by piece through the installed hooks, asking for the look worn in
 * each place and using a stock mesh where there is none. The body is asked for first because its
 * glove flag decides the hands' mesh.
 */
#include "Loop/DressHeroModel.h"

#include "Common/vornException.h"
#include "Loop/FieldLoopServices.h"

namespace {

constexpr uint32_t KindWeapon = 8;
constexpr uint32_t KindArmour = 32;

// The dungeon's body and feet move with the battle set; the hands, and in a
// town every piece, with the hero's own key table.
constexpr const char* BattleSet = "bt00.ani";

}  // namespace

void DressHeroModel(TCharacter* hero, bool dungeon) {
  // These hooks are fetched before the first piece is set, so a missing one raises while the model
  // is still untouched.
  const auto equipped = FIELD_HOOK(equippedLook);
  const auto setTob = FIELD_HOOK(setTob);
  const std::string keys = FIELD_HOOK(animationKeys)(hero);
  const std::string animation = dungeon ? std::string(BattleSet) : keys;

  TEquippedLook body;
  const bool hasBody = equipped(KindArmour, 0, &body);
  if (hasBody) {
    setTob(hero, 0, body.mesh, animation, body.texture);
  } else {
    setTob(hero, 0, "cloth10.tob", animation, "cloth.ptx/cloth00");
  }
  const bool gloves = hasBody && body.gloveFlag != 0;

  TEquippedLook hands;
  if (equipped(KindArmour, 1, &hands)) {
    setTob(hero, 1, gloves ? hands.altMesh : hands.mesh, keys, hands.texture);
  } else {
    setTob(hero, 1, gloves ? "glove00.tob" : "glove02.tob", keys, "cloth.ptx/glove00");
  }

  TEquippedLook feet;
  if (equipped(KindArmour, 2, &feet)) {
    setTob(hero, 2, feet.mesh, animation, feet.texture);
  } else {
    setTob(hero, 2, "shoes01.tob", animation, "cloth.ptx/shoes00");
  }

  FIELD_HOOK(setPart)(hero, 6, "face00.tob", "face00.ani", "face.ptx/face00");

  if (!dungeon) return;
  TEquippedLook weapon;
  // By now the armour pieces and the face are set, so the exception leaves a dressed model without
  // a weapon.
  if (!equipped(KindWeapon, 0, &weapon)) {
    VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  }
  FIELD_HOOK(setWeapon)(hero, weapon.mesh, weapon.texture);
}
