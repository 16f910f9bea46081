// The process's namespace of named kernel objects (events, mutexes). Kernel
// folder only.
#pragma once

#include <platform/handles.h>

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Finds the living object of that name or makes one with make(). Answers the
// object and whether it existed; null with ERROR_INVALID_HANDLE when the name
// belongs to an object of another type. make() may answer null (its failure,
// last error set by it), which is passed on.
template <class T>
std::shared_ptr<T> FindOrCreateNamed(const std::string& name, bool& existed,
                                     const std::function<std::shared_ptr<T>()>& make);

std::shared_ptr<KernelObject> FindNamedObject(const std::string& name);

// Untyped core of FindOrCreateNamed.
std::shared_ptr<KernelObject> FindOrCreateNamedObject(
    const std::string& name, bool& existed, const std::function<std::shared_ptr<KernelObject>()>& make);

template <class T>
std::shared_ptr<T> FindOrCreateNamed(const std::string& name, bool& existed,
                                     const std::function<std::shared_ptr<T>()>& make) {
  auto object = FindOrCreateNamedObject(name, existed, [&] { return std::shared_ptr<KernelObject>(make()); });
  if (!object) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (!typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}

}  // namespace platform
