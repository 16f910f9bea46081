// The collision forms of the sample's places as the manifests write them:
// a picture line gets its body ("0_"), camera ("1_") and hit ("2_") forms as
// entries of their own, made by the kit's one rule (place_forms.h) from what
// it draws, each changed as the line's body=, camera= or hit= says. A solid
// mesh or a map chip gets the forms its forms= names; a place of the room kit
// (shape=place, room_entries.h) all three unless its forms= names fewer:
//
//   mesh tower1.msh shape=solid texture=tower.ptx/stone shapes="..." forms=body,camera,hit
//   mesh town.msh shape=solid ... forms=body,camera
//       camera="-rim; +box size=64,12,0.8 at=32,6,-0.4"   leave the part rim out, add a box
//   mesh td_a0_00.msh shape=chip walls=nw ... forms=body,camera,hit
//   mesh tavern.msh shape=place area=23,-42,41,-23 doors="s 32" pieces="..."
//
// A chip's forms hold its floor and its walls too, the camera form's walls
// the clearance into the square. The added entries are written out as
// shape=solid (or shape=chip) lines of their own, without texture, so that
// whatever reads a form reads it as the game gets it.
#pragma once

#include <string>

#include "sample_world/place_forms.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// The changes the entry's option of that form (body, camera or hit) names;
// errors name the entry and the item.
FormChanges ManifestFormChanges(const ManifestEntry& entry, const std::string& form);

// Adds after every place's picture line the forms it gets.
void AddPlaceForms(Manifest& manifest);

}  // namespace vorn_tools
