// The fields of a script's argument text: "map.bmap:3:NotFade". Scripts take
// them off the front of their copy one at a time into one reused variable, so
// a field that is missing repeats the one read before it.
#pragma once

#include <cstdint>
#include <string>

// The text up to the next ":" into `field` (the rest stays in `arguments`);
// nothing changes when no text is left. False then.
bool NextScriptField(std::string& field, std::string& arguments);
// The C library's decimal rule with 32-bit wrap-around: blanks skipped, one
// sign, digits up to the first other character; no digits give 0, so
// "4294967295" and "-1" are the same value and "12abc" is 12.
uint32_t ScriptNumber(const std::string& text);
// A decimal fraction by the C library's rule ("0.5", "-3", "1e2"; 0 for none).
float ScriptFloat(const std::string& text);
