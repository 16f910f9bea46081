// The library's byte buffers.
#include <d3dx8.h>

#include <atomic>
#include <new>
#include <vector>

#include "d3d8_resource_methods.h"

namespace {

// Gives callers a fixed-size, zero-filled block of bytes behind a reference-counted COM interface.
// D3DXCreateBuffer makes one whose single reference already belongs to the caller, and the bytes
// live until the last Release deletes the object.
class ByteBuffer final : public ID3DXBuffer {
 public:
  explicit ByteBuffer(DWORD size) : bytes_(size) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return platform::d3d8::QueryUnknownOnly(this, riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // An empty vector's data() need not be null, so a zero-byte buffer is made to report null.
  LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
  DWORD STDMETHODCALLTYPE GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

 private:
  ~ByteBuffer() = default;
  std::atomic<ULONG> refs_{1};
  std::vector<BYTE> bytes_;
};

}  // namespace

HRESULT WINAPI D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = new (std::nothrow) ByteBuffer(numBytes);
  return *buffer ? D3D_OK : E_OUTOFMEMORY;
}
