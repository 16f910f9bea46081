// The texts of an item id: its record reads them, and every item made of it
// carries a copy.
#pragma once

#include <string>

struct TItemTexts {
  std::string name;
  std::string description[4];
  // The model (a weapon's mesh, "….msh") and its texture ("wep.ptx/…").
  std::string meshName;
  std::string textureName;
  std::string extraText;
  // An armour part's mesh on the hero's model, the hand mesh worn instead
  // under a body armour with its glove flag set, and the part's texture.
  std::string armourMesh;
  std::string altArmourMesh;
  std::string armourTexture;
};
