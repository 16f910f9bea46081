// The refusal of a map change without weapon or ring: the hero stands in
// motion 0 while the text is shown, and the window waits for the confirm
// button before it closes. Nothing else changes.
#pragma once

#include <string>

namespace niseScript {

void RefuseWithoutEquipment(const std::string& text);

}  // namespace niseScript
