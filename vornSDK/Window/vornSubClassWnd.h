// Ties Win32 windows to window objects. An object subclasses its window with
// the generated procedure of its id; a record kept in the window property
// "vOrNsUbClAsSwNd" lists every object bound to the window, newest first, so
// several objects can subclass one window in a chain. The shared procedure
// SubClassWndProc finds the object of each message and hands the message to
// its virtual operations.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>

namespace vornSDK::Window {

inline constexpr const char* WindowEntryPropertyName = "vOrNsUbClAsSwNd";

class CSubClassWnd {
 public:
  CSubClassWnd() = default;
  // Unbinds, closing the window when this was its last object.
  virtual ~CSubClassWnd();
  CSubClassWnd(const CSubClassWnd&) = delete;
  CSubClassWnd& operator=(const CSubClassWnd&) = delete;

  // Binds the object to the window: false for a null handle, an object that is
  // already bound, or a window whose record cannot be stored.
  virtual bool Attach(HWND window);
  // Unbinds without closing the window.
  virtual bool Detach();
  virtual void EndDialog(INT_PTR result);
  virtual void Destroy();
  virtual bool IsActive();
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A pre-filter: true means handled, with the result written.
  virtual bool ProcessMessage(HWND window, UINT message, WPARAM* wParam, LPARAM* lParam, LRESULT* result);
  // The replaced procedure when there is one; else 0 for a modal dialog (the
  // dialog manager does the rest), else DefWindowProcA.
  virtual LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual WNDPROC GetWindowProcedure(int32_t id);

  // Unbinds; with `destroy`, closes the window when this was its last object.
  bool DetachWindow(bool destroy);

  HWND GetHandle() const { return windowHandle.load(std::memory_order_acquire); }
  WNDPROC GetReplacedProcedure() const { return replacedProcedure; }
  int32_t GetId() const { return id; }
  bool IsDialog() const { return dialogFlag != 0; }
  bool IsModalDialog() const { return modalDialogFlag != 0; }

 protected:
  std::atomic<HWND> windowHandle{nullptr};
  WNDPROC replacedProcedure = nullptr;
  BYTE dialogFlag = 0;
  BYTE modalDialogFlag = 0;
  int32_t id = -1;

  friend class CWindowEntry;
};

// The per-window record of bound objects.
class CWindowEntry {
 public:
  // Gives the object the smallest free id (else the next one) and puts it first.
  void Add(CSubClassWnd* object);
  // Takes the object out of the chain, handing its replaced procedure to the
  // object bound after it, or back to the window when it was the newest.
  void Remove(CSubClassWnd* object);
  CSubClassWnd* Find(int32_t id) const;
  bool IsEmpty() const { return objects.empty(); }
  size_t GetCount() const { return objects.size(); }
  const std::list<CSubClassWnd*>& GetObjects() const { return objects; }

 private:
  int32_t nextId = 0;
  std::set<int32_t> freeIds;
  std::map<int32_t, CSubClassWnd*> objectsById;
  std::list<CSubClassWnd*> objects;  // newest first
};

// The window's record, made and stored when missing; null when SetPropA fails.
CWindowEntry* GetOrCreateWindowEntry(HWND window);
CWindowEntry* GetWindowEntry(HWND window);
bool RemoveWindowEntry(HWND window);

// The shared window procedure behind every generated one.
LRESULT CALLBACK SubClassWndProc(int32_t id, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vornSDK::Window
