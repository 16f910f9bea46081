/*
 * Drives the keeper's menu by key presses and frames, and reads back what the services showed.
 */
#include "service_fixture.h"

#include "Event/TMessageWindow.h"
#include "Status/HeroStatusTables.h"
#include "support/counted_allocations.h"

namespace barn_test {

TBarnMenu& ServiceTest::OpenService(uint16_t option) {
  TBarnMenu& menu = OpenTop();
  for (uint16_t i = 0; i < option; ++i) Press(Down);
  Press(Decide);
  return menu;
}

void ServiceTest::OpenClasses(size_t count) {
  size_t n = 0;
  // Counts in the table's own order: with a count of 2 the first two records get 1 and the rest 0.
  for (auto& [bit, record] : GetClassTable()) record.available = n++ < count ? 1 : 0;
}

long ServiceTest::AllocationsOfAnIdleFrame(TBarnMenu& menu) {
  return vorn_bench::CountAllocations([&] { menu.Execute(); });
}

std::vector<std::string> ServiceTest::TypedLines() {
  std::vector<std::string> typed;
  // The cap of 400 frames ends the loop if the queue never runs dry.
  for (int i = 0; i < 400 && GetMessageWindow()->HasCommands(); ++i) {
    Frame();
    std::vector<std::string> shown;
    for (const std::string& line : GetMessageWindow()->lines) {
      if (!line.empty()) shown.push_back(line);
    }
    if (!shown.empty()) typed = shown;
  }
  return typed;
}

}  // namespace barn_test
