/*
 * Binds objects to windows and routes each message to the object whose id the generated procedure
 * carries. Attach enters the object in the window's record, which gives it an id, then installs
 * the procedure of that id; DetachWindow undoes this and drops the record with its last object. By
 * default a message passes ProcessMessage, WindowProc and DefaultProc, which calls the replaced
 * procedure, so older objects in the chain get their turn.
 */
#include "Window/vornSubClassWnd.h"

#include <algorithm>

#include "Window/vornWindowThunk.h"
#include "Window/vornWindowUtility.h"

namespace vornSDK::Window {

CSubClassWnd::~CSubClassWnd() { DetachWindow(true); }

bool CSubClassWnd::Attach(HWND window) {
  if (window == nullptr || GetHandle() != nullptr) return false;
  CWindowEntry* entry = GetOrCreateWindowEntry(window);
  if (entry == nullptr) return false;
  // Add comes first because it sets the id that GetWindowProcedure needs below.
  entry->Add(this);
  const int slot = GetWindowProcIndex(window);
  const WNDPROC procedure = GetWindowProcedure(id);
  // A class registered by CWndBase already carries the procedure of id 0, so the window's first
  // object finds it in place. Storing it as the replaced one would make DefaultProc call itself
  // without end.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, slot)) != procedure) {
    replacedProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, slot, reinterpret_cast<LONG_PTR>(procedure)));
  }
  windowHandle.store(window, std::memory_order_release);
  return true;
}

bool CSubClassWnd::Detach() { return DetachWindow(false); }

void CSubClassWnd::EndDialog(INT_PTR result) { ::EndDialog(GetHandle(), result); }

void CSubClassWnd::Destroy() { ::DestroyWindow(GetHandle()); }

bool CSubClassWnd::IsActive() { return true; }

LRESULT CSubClassWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(window, message, wParam, lParam);
}

bool CSubClassWnd::ProcessMessage(HWND, UINT, WPARAM*, LPARAM*, LRESULT*) { return false; }

LRESULT CSubClassWnd::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (replacedProcedure != nullptr) return CallWindowProcA(replacedProcedure, window, message, wParam, lParam);
  if (dialogFlag && modalDialogFlag) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

WNDPROC CSubClassWnd::GetWindowProcedure(int32_t procedureId) {
  return GetWindowProcedureThunk(procedureId, SubClassWndProc);
}

bool CSubClassWnd::DetachWindow(bool destroy) {
  const HWND window = GetHandle();
  if (window == nullptr) return false;
  if (CWindowEntry* entry = GetWindowEntry(window)) {
    entry->Remove(this);
    if (entry->IsEmpty()) {
      delete entry;
      if (!RemoveWindowEntry(window)) return false;
      if (destroy) {
        if (dialogFlag && modalDialogFlag) EndDialog(0);
        else Destroy();
      }
    }
  }
  // Cleared last, since Remove, EndDialog and Destroy above still read the handle.
  windowHandle.store(nullptr, std::memory_order_release);
  return true;
}

void CWindowEntry::Add(CSubClassWnd* object) {
  int32_t newId;
  // Reusing ids spares the fixed pool of procedures: with 0, 1 and 2 in use and 1 removed, the
  // next object gets 1 and the one after it 3.
  if (!freeIds.empty()) {
    newId = *freeIds.begin();
    freeIds.erase(freeIds.begin());
  } else {
    newId = nextId++;
  }
  object->id = newId;
  objectsById[newId] = object;
  objects.push_front(object);
}

void CWindowEntry::Remove(CSubClassWnd* object) {
  auto it = std::find(objects.begin(), objects.end(), object);
  if (it == objects.end()) return;
  if (it != objects.begin()) {
    // The object bound after it now calls what the removed one called.
    (*std::prev(it))->replacedProcedure = object->replacedProcedure;
  } else if (object->replacedProcedure != nullptr) {
    const HWND window = object->GetHandle();
    SetWindowLongPtrA(window, GetWindowProcIndex(window), reinterpret_cast<LONG_PTR>(object->replacedProcedure));
  }
  freeIds.insert(object->id);
  objectsById.erase(object->id);
  objects.erase(it);
  object->replacedProcedure = nullptr;
  object->id = -1;
}

CSubClassWnd* CWindowEntry::Find(int32_t objectId) const {
  auto it = objectsById.find(objectId);
  return it == objectsById.end() ? nullptr : it->second;
}

CWindowEntry* GetOrCreateWindowEntry(HWND window) {
  if (CWindowEntry* entry = GetWindowEntry(window)) return entry;
  auto* entry = new CWindowEntry;
  if (!SetPropA(window, WindowEntryPropertyName, entry)) {
    delete entry;
    return nullptr;
  }
  return entry;
}

CWindowEntry* GetWindowEntry(HWND window) {
  return static_cast<CWindowEntry*>(GetPropA(window, WindowEntryPropertyName));
}

bool RemoveWindowEntry(HWND window) { return RemovePropA(window, WindowEntryPropertyName) != nullptr; }

LRESULT CALLBACK SubClassWndProc(int32_t procedureId, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWindowEntry* entry = GetWindowEntry(window);
  CSubClassWnd* object = entry ? entry->Find(procedureId) : nullptr;
  if (object == nullptr) {
    // The object is bound by the first message that carries it: lpCreateParams for a window,
    // lParam for a dialog. Whoever creates the window must have passed a CSubClassWnd address
    // there.
    if ((message == WM_NCCREATE || message == WM_CREATE) && lParam != 0) {
      object = static_cast<CSubClassWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    } else if (message == WM_INITDIALOG) {
      object = reinterpret_cast<CSubClassWnd*>(lParam);
    }
    // Messages that come before binding, such as WM_GETMINMAXINFO, or after detaching get default
    // handling; 0 tells the dialog manager that the dialog procedure did not handle the message.
    if (object == nullptr) return GetWindowProcIndex(window) == GWLP_WNDPROC ? DefWindowProcA(window, message, wParam, lParam) : 0;
    object->Attach(window);
  }
  LRESULT result = 0;
  // The parameters go by address, so a filter that returns false can still change what WindowProc
  // receives. One that returns true for WM_DESTROY also skips the detach below.
  if (object->ProcessMessage(window, message, &wParam, &lParam, &result)) return result;
  result = object->WindowProc(window, message, wParam, lParam);
  // Detached only after WindowProc, so that WM_DESTROY handlers still have the handle.
  if (message == WM_DESTROY || message == WM_NCDESTROY) object->Detach();
  return result;
}

}  // namespace vornSDK::Window
