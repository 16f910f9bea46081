// The start-up settings load, run once by the game's initialisation after the
// archives are mounted: the input device and the button tracker, the game's
// keys of setting.ini, the game font, the start values of the option and state
// values, the first managers and tables in their fixed order, the movement
// tuning and the start of the play clock. A manager or table that cannot be
// built raises out of it, which fails the start.
#pragma once

void LoadSettings();

// The face of the game font when setting.ini names none.
inline constexpr const char* DefaultFontFace = "ＭＳ ゴシック";
