// The chapter's road on foot from the thieves' fight to the logo: the fights
// won (only the watched enemy's hit points set, by the pad's "hp:" word), the
// voice in the dark, the Guardian's scene and fight, the third floor's tremor
// on the way to the stairs, the band leader's challenge, fight and plea onto
// the fifth floor; down the stairs and the first floor's way back to the old
// well and up into the first town, whose inn's rest brings the second dream,
// waking on the night street; on to the town square, エルオ's talk in his
// room, the stone that moves the square on; the square's west end, the well
// and its second floor's way on, up the tower's stairs to the fifth floor,
// where the demon wakes, is fought and retreats into the tavern's dark, whose
// scene leads into the ending, the staff roll and the logo.
#pragma once

#include "support/game/headless_game.h"
#include "support/replay/route.h"

// From the arrival on the thieves' fight map to the fifth floor after the
// band leader's plea.
void UpTheTower(vorn_test::Route& route);
// From the fifth floor down the stairs and out to the old well's second floor.
void DownTheTower(vorn_test::Route& route);
// Up the well into the first town and its inn: the rest and the second dream.
void HomeToTheInn(vorn_test::Route& route);
// From the night street on to the square, エルオ's talk and the stone.
void TheScholarAndTheStone(vorn_test::Route& route);
// From the square after the stone through the well up the tower to the fifth floor.
void BackUpTheTower(vorn_test::Route& route);
// The demon's awakening, its fight, its retreat, the tavern's dark and scene,
// the ending, the staff roll and the logo.
void TheDemonAndTheEnding(vorn_test::Route& route, vorn_test::HeadlessGame& game);
