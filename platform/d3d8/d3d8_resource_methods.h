// The methods that surfaces, textures and buffers answer alike: the interface
// query over a fixed list of interface ids, the owning device, private data
// and (for resources proper) the managed pool's priority. Self is the concrete
// class; it gives Owner() and, for ResourceMethods, Pool().
#pragma once

#include <d3d8.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace platform::d3d8 {

class Device;

// Private data keyed by GUID, as SetPrivateData keeps it.
class PrivateData {
 public:
  HRESULT Set(REFGUID guid, const void* data, DWORD size, DWORD flags);
  HRESULT Get(REFGUID guid, void* data, DWORD* size) const;
  HRESULT Free(REFGUID guid);

 private:
  std::map<std::string, std::vector<BYTE>> store_;
};

// The device with a reference for the caller; D3DERR_INVALIDCALL once the
// device has gone.
HRESULT DeviceOf(Device* device, IDirect3DDevice8** out);

bool IsOneOf(REFIID riid, std::initializer_list<const GUID*> ids);

// The query of an object that answers as IUnknown alone (the library's byte
// buffers, meshes and render-to-surface objects).
HRESULT QueryUnknownOnly(IUnknown* self, REFIID riid, void** object);

template <class Interface, class Self>
class PrivateDataMethods : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override { return DeviceOf(self().Owner(), device); }
  HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, const void* data, DWORD size, DWORD flags) override {
    return privateData_.Set(guid, data, size, flags);
  }
  HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, void* data, DWORD* size) override {
    return privateData_.Get(guid, data, size);
  }
  HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID guid) override { return privateData_.Free(guid); }

 protected:
  // Answers the object as Interface when riid is one of ids.
  HRESULT Query(REFIID riid, void** object, std::initializer_list<const GUID*> ids) {
    if (!object) return E_POINTER;
    if (IsOneOf(riid, ids)) {
      self().AddRef();
      *object = static_cast<Interface*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  Self& self() { return static_cast<Self&>(*this); }

 private:
  PrivateData privateData_;
};

template <class Interface, class Self>
class ResourceMethods : public PrivateDataMethods<Interface, Self> {
 public:
  // Only managed resources keep a priority; the old one is answered either way.
  DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override {
    const DWORD old = priority_;
    if (this->self().Pool() == D3DPOOL_MANAGED) priority_ = priority;
    return old;
  }
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}

 private:
  DWORD priority_ = 0;
};

}  // namespace platform::d3d8
