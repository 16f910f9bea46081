// Named kernel objects of the process. The namespace holds weak references: a
// name lives as long as some handle (or wait) keeps its object.
#include "sync_names.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct NameTable {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<KernelObject>> objects;
};

NameTable& Names() {
  static NameTable* table = new NameTable;  // outlives static destructors
  return *table;
}

}  // namespace

std::shared_ptr<KernelObject> FindNamedObject(const std::string& name) {
  auto& table = Names();
  std::lock_guard guard(table.lock);
  const auto it = table.objects.find(name);
  return it == table.objects.end() ? nullptr : it->second.lock();
}

std::shared_ptr<KernelObject> FindOrCreateNamedObject(
    const std::string& name, bool& existed, const std::function<std::shared_ptr<KernelObject>()>& make) {
  auto& table = Names();
  std::lock_guard guard(table.lock);
  auto& slot = table.objects[name];
  if (auto object = slot.lock()) {
    existed = true;
    return object;
  }
  existed = false;
  auto object = make();
  if (object) {
    slot = object;
  } else {
    table.objects.erase(name);
  }
  return object;
}

}  // namespace platform
