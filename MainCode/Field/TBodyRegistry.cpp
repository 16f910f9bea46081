#include "Field/TBodyRegistry.h"

#include <algorithm>

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

namespace {

std::vector<TCharacter*>& Bodies() {
  static std::vector<TCharacter*> bodies;
  return bodies;
}

auto FindBody(uint32_t id) {
  return std::find_if(Bodies().begin(), Bodies().end(), [id](TCharacter* body) { return body->GetId() == id; });
}

}  // namespace

void RegisterBody(TCharacter* character) {
  LogPartialOnce("RegisterBody", "bodies are kept, there is no body pass yet");
  if (FindBody(character->GetId()) == Bodies().end()) Bodies().push_back(character);
}

void UnregisterBody(uint32_t id) {
  const auto found = FindBody(id);
  if (found != Bodies().end()) Bodies().erase(found);
}

bool IsBodyRegistered(uint32_t id) { return FindBody(id) != Bodies().end(); }

const std::vector<TCharacter*>& GetRegisteredBodies() { return Bodies(); }

void ClearBodies() { Bodies().clear(); }

void ReleaseCurrentCollisions() {
  LogPartialOnce("ReleaseCurrentCollisions", "there are no current collision worlds yet");
  std::vector<TCharacter*>().swap(Bodies());
}
