// The SDK's reference-counted pointer to one object or to an array, with a
// shared control block (ref_object) that may or may not own the object, and a
// caller-chosen way of destroying it.
//
//   smart_ptr<CItem> item(new CItem);              // owns one object
//   smart_ptr<int> values;
//   values.reset(new int[4], true, 4, true);        // owns an array
//   smart_ptr<CFrame> view(frame, 1);  view.reset(frame, false, 1);  // non-owning
//   item->Use();  values[2] = 7;                    // checked access
//
// Element access on an empty pointer raises CNullPointerException ("null"), at
// a position at or past the element count CIndexOutOfBoundsException
// ("out of Index"). The pointer itself does not lock: share one holder between
// threads through synchronized_ptr. The block's count is atomic, because the
// holders of one object may each be guarded by a different lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Common/vornException.h"

namespace vornSDK::VTL {

// The shared control block. Slot 0 destroys the object, slot 1 deletes the
// block itself.
class ref_object {
 public:
  virtual void destroy() = 0;
  virtual ~ref_object() = default;

  std::atomic<long> refCount{0};
  bool owner = false;
  std::size_t elementSize = 0;
  std::size_t count = 0;
  void* object = nullptr;
};

// The default block of one object: scalar delete.
template <class T>
class ref_object_single : public ref_object {
 public:
  void destroy() override { delete static_cast<T*>(object); }
};

// The default block of an array: array delete.
template <class T>
class ref_object_array : public ref_object {
 public:
  void destroy() override { delete[] static_cast<T*>(object); }
};

// A block whose destruction is a function of the caller's choice.
template <class T, class Destroy>
class ref_object_custom : public ref_object {
 public:
  explicit ref_object_custom(Destroy destroyFunction) : destroyFunction_(std::move(destroyFunction)) {}
  void destroy() override { destroyFunction_(static_cast<T*>(object)); }

 private:
  Destroy destroyFunction_;
};

// A block that calls Release on a COM-style interface instead of deleting it.
template <class T>
class ref_object_release : public ref_object {
 public:
  void destroy() override { static_cast<T*>(object)->Release(); }
};

template <class T>
class smart_ptr {
 public:
  using element_type = T;

  smart_ptr() = default;

  // Owns `pointer` (count elements, not an array) when it is not null.
  explicit smart_ptr(T* pointer, std::size_t count = 1) {
    if (pointer != nullptr) reset(pointer, true, count, false, nullptr);
  }

  smart_ptr(const smart_ptr& other) : pointer_(other.pointer_), position_(other.position_), refObject_(other.refObject_) {
    if (refObject_ != nullptr) ++refObject_->refCount;
  }

  // Shares the object of a pointer to a derived class.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  smart_ptr(const smart_ptr<U>& other)  // NOLINT: implicit like the raw conversion
      : pointer_(other.pointer_), position_(other.position_), refObject_(other.refObject_) {
    if (refObject_ != nullptr) ++refObject_->refCount;
  }

  // Shares the object of a pointer to a base class, which the caller knows to
  // be a T (see static_pointer_cast).
  template <class U>
  smart_ptr(const smart_ptr<U>& other, std::nullptr_t)
      : pointer_(static_cast<T*>(other.pointer_)), position_(other.position_), refObject_(other.refObject_) {
    if (refObject_ != nullptr) ++refObject_->refCount;
  }

  smart_ptr(smart_ptr&& other) noexcept
      : pointer_(other.pointer_), position_(other.position_), refObject_(other.refObject_) {
    other.pointer_ = nullptr;
    other.position_ = 0;
    other.refObject_ = nullptr;
  }

  ~smart_ptr() { release(); }

  smart_ptr& operator=(const smart_ptr& other) {
    if (this == &other) return *this;
    // Counted first: releasing may destroy the object that holds `other`.
    if (other.refObject_ != nullptr) ++other.refObject_->refCount;
    T* pointer = other.pointer_;
    const std::size_t position = other.position_;
    ref_object* block = other.refObject_;
    release();
    pointer_ = pointer;
    position_ = position;
    refObject_ = block;
    return *this;
  }

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  smart_ptr& operator=(const smart_ptr<U>& other) {
    return *this = smart_ptr(other);
  }

  smart_ptr& operator=(smart_ptr&& other) noexcept {
    if (this == &other) return *this;
    release();
    pointer_ = other.pointer_;
    position_ = other.position_;
    refObject_ = other.refObject_;
    other.pointer_ = nullptr;
    other.position_ = 0;
    other.refObject_ = nullptr;
    return *this;
  }

  // Drops this pointer's reference; the last reference of an owning block
  // destroys the object, then the block. A pointer without a block keeps its
  // address; the position is left as it was.
  void release() {
    if (refObject_ == nullptr) return;
    ref_object* block = refObject_;
    pointer_ = nullptr;
    refObject_ = nullptr;
    if (--block->refCount == 0) {
      if (block->owner) block->destroy();
      delete block;
    }
  }

  // Makes this pointer refer to `pointer` (releasing what it held). A count of
  // 0 gives a plain non-owning address without a block. A given block must be
  // owning (else CSyntaxException, with the pointer set and no block); without
  // one, the default single or array block is made.
  void reset(T* pointer, bool owner = true, std::size_t count = 1, bool array = false,
             ref_object* block = nullptr) {
    release();
    position_ = 0;
    pointer_ = pointer;
    if (count == 0) return;
    if (!owner && block != nullptr) {
      throw Common::CSyntaxException("Only when owner, ref_object can specified", "VTL/smart_ptr.h", 510);
    }
    if (block == nullptr) {
      // Interfaces with protected destructors (COM objects) bring their own
      // block, such as make_released_ptr's.
      if constexpr (std::is_destructible_v<T>) {
        if (array) {
          block = new ref_object_array<T>;
        } else {
          block = new ref_object_single<T>;
        }
      } else {
        throw Common::CSyntaxException("a type without a public destructor needs its own ref_object",
                                       "VTL/smart_ptr.h", 510);
      }
    }
    block->object = const_cast<std::remove_const_t<T>*>(pointer);
    block->refCount = 1;
    block->owner = owner;
    block->elementSize = sizeof(T);
    block->count = count;
    refObject_ = block;
  }
  // Empties the pointer.
  void reset() {
    release();
    pointer_ = nullptr;
    position_ = 0;
  }

  // Checked element access at index + position.
  T& operator[](std::size_t index) const { return *element(index); }
  T* operator->() const { return element(0); }
  T& operator*() const { return *element(0); }

  // The element's address without checks (null when empty).
  T* get(std::size_t index = 0) const {
    if (pointer_ == nullptr) return nullptr;
    return address(index);
  }

  // The element count of the block; 0 without a block.
  std::size_t size() const { return refObject_ != nullptr ? refObject_->count : 0; }

  // This pointer's element offset inside the array.
  std::size_t position() const { return position_; }
  void set_position(std::size_t position) { position_ = position; }

  ref_object* get_ref_object() const { return refObject_; }
  long use_count() const { return refObject_ != nullptr ? refObject_->refCount.load() : 0; }

  explicit operator bool() const { return pointer_ != nullptr; }
  bool operator!() const { return pointer_ == nullptr; }

  friend bool operator==(const smart_ptr& a, const smart_ptr& b) { return a.get() == b.get(); }
  friend bool operator==(const smart_ptr& a, std::nullptr_t) { return a.pointer_ == nullptr; }

 private:
  template <class U>
  friend class smart_ptr;

  T* address(std::size_t index) const {
    const std::size_t elementSize = refObject_ != nullptr ? refObject_->elementSize : sizeof(T);
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(const_cast<std::remove_const_t<T>*>(pointer_)) +
                                (index + position_) * elementSize);
  }

  T* element(std::size_t index) const {
    if (pointer_ == nullptr) throw Common::CNullPointerException("null", "VTL/smart_ptr.h", 131);
    if (size() <= position_) throw Common::CIndexOutOfBoundsException("out of Index", "VTL/smart_ptr.h", 133);
    return address(index);
  }

  T* pointer_ = nullptr;
  std::size_t position_ = 0;
  ref_object* refObject_ = nullptr;
};

// The same object as a T, which it must be: the reference is shared.
template <class T, class U>
smart_ptr<T> static_pointer_cast(const smart_ptr<U>& other) {
  return smart_ptr<T>(other, nullptr);
}

// Owns a new object through a block that destroys it with `destroy`.
template <class T, class Destroy>
smart_ptr<T> make_smart_ptr_with(T* pointer, Destroy destroy) {
  smart_ptr<T> result;
  if (pointer != nullptr) result.reset(pointer, true, 1, false, new ref_object_custom<T, Destroy>(std::move(destroy)));
  return result;
}

// Holds a COM-style interface: the last reference calls Release.
template <class T>
smart_ptr<T> make_released_ptr(T* pointer) {
  smart_ptr<T> result;
  if (pointer != nullptr) result.reset(pointer, true, 1, false, new ref_object_release<T>);
  return result;
}

}  // namespace vornSDK::VTL
