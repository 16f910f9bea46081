// The gate guards' talk: the hero is held, both figures slide in, the
// guard's pages, both slide out; a held guard turns to the hero and back,
// and a gate with a place walks the hero there (turned first to the facing
// stored with the place).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace niseScript::town {

inline constexpr uint32_t NoPlace = 0xFFFFFFFF;

struct Gate {
  uint32_t guard;
  const char* plate;
  bool held;  // the guard stands still for the talk and turns to the hero
  std::vector<std::vector<std::string_view>> pages;
  uint32_t place = NoPlace;  // where the hero is walked afterwards
};

void GateTalk(const Gate& gate);

}  // namespace niseScript::town
