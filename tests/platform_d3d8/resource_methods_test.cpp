// What every kind of resource answers alike: its interfaces, its device,
// private data, and a priority kept only in the managed pool.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <platform/d3d8_testing.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/d3d_present.h"

namespace {

// Runs one script of checks over a texture, a vertex buffer, an index buffer and an image surface.
// Each object is wrapped in a Made, whose function members forward to the object's own methods, so
// the loop in the test needs no knowledge of the concrete type. The private data steps build on
// one another under this single key: store, ask for the size, read into too little room, read in
// full, free, then find nothing. Every object gives up its creation reference at the end of its
// turn, before the fixture releases the device.
constexpr GUID kKey = {0x1234abcd, 0x0102, 0x0304, {1, 2, 3, 4, 5, 6, 7, 8}};

class ResourceMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetD3DFakeAdapters();
    d3d_ = platform::CreateDirect3D8(platform::D3DBackend::Recording);
    ASSERT_EQ(vorn_test::CreateWindowedDevice(d3d_, vorn_test::WindowedPresentation(64, 48), &device_), D3D_OK);
  }
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// The resource's IDirect3DResource8 face, or null for a surface (which has none).
struct Made {
  IUnknown* object = nullptr;
  IDirect3DResource8* resource = nullptr;
  std::function<HRESULT(REFGUID, const void*, DWORD, DWORD)> set;
  std::function<HRESULT(REFGUID, void*, DWORD*)> get;
  std::function<HRESULT(REFGUID)> free;
  std::function<HRESULT(IDirect3DDevice8**)> device;
  std::vector<const GUID*> interfaces;
};

// A template rather than a base pointer, because a Direct3D 8 surface does not derive from
// IDirect3DResource8 and shares only IUnknown with the others. The lambdas capture the raw pointer
// and take no reference, so they may be called only until the object is released.
template <class T>
Made Wrap(T* object, IDirect3DResource8* resource, std::vector<const GUID*> interfaces) {
  Made made;
  made.object = object;
  made.resource = resource;
  made.set = [object](REFGUID g, const void* d, DWORD s, DWORD f) { return object->SetPrivateData(g, d, s, f); };
  made.get = [object](REFGUID g, void* d, DWORD* s) { return object->GetPrivateData(g, d, s); };
  made.free = [object](REFGUID g) { return object->FreePrivateData(g); };
  made.device = [object](IDirect3DDevice8** out) { return object->GetDevice(out); };
  made.interfaces = std::move(interfaces);
  return made;
}

TEST_F(ResourceMethodsTest, EveryKindAnswersAlike) {
  for (D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_SYSTEMMEM}) {
    std::vector<Made> made;
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, pool, &texture), D3D_OK);
    made.push_back(Wrap(texture, texture,
                        {&IID_IDirect3DTexture8, &IID_IDirect3DBaseTexture8, &IID_IDirect3DResource8, &IID_IUnknown}));
    IDirect3DVertexBuffer8* vertices = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(96, 0, D3DFVF_XYZ, pool, &vertices), D3D_OK);
    made.push_back(Wrap(vertices, vertices, {&IID_IDirect3DVertexBuffer8, &IID_IDirect3DResource8, &IID_IUnknown}));
    IDirect3DIndexBuffer8* indices = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, pool, &indices), D3D_OK);
    made.push_back(Wrap(indices, indices, {&IID_IDirect3DIndexBuffer8, &IID_IDirect3DResource8, &IID_IUnknown}));
    IDirect3DSurface8* surface = nullptr;
    // An image surface takes no pool argument, so both rounds of the loop create it the same way.
    ASSERT_EQ(device_->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    made.push_back(Wrap(surface, nullptr, {&IID_IDirect3DSurface8, &IID_IUnknown}));

    for (size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE("resource " + std::to_string(i) + " pool " + std::to_string(pool));
      Made& m = made[i];
      for (const GUID* id : m.interfaces) {
        void* answer = nullptr;
        ASSERT_EQ(m.object->QueryInterface(*id, &answer), S_OK);
        // Each successful QueryInterface adds a reference, which has to be given back or the
        // object would outlive its final Release.
        static_cast<IUnknown*>(answer)->Release();
      }
      // Starts as a non-null value, so the null check below proves that the failing call cleared
      // it.
      void* answer = &answer;
      EXPECT_EQ(m.object->QueryInterface(IID_IDirect3DDevice8, &answer), E_NOINTERFACE);
      EXPECT_EQ(answer, nullptr);

      IDirect3DDevice8* owner = nullptr;
      ASSERT_EQ(m.device(&owner), D3D_OK);
      EXPECT_EQ(owner, device_);
      owner->Release();

      const char data[] = "private";
      EXPECT_EQ(m.set(kKey, data, sizeof data, 0), D3D_OK);
      DWORD size = 0;
      // With no destination the call only reports the size: 8 bytes here, seven letters and the
      // terminating zero.
      EXPECT_EQ(m.get(kKey, nullptr, &size), D3D_OK);
      EXPECT_EQ(size, sizeof data);
      char small[2];
      size = sizeof small;
      // Two bytes cannot hold the stored eight, so the call reports more data, and size is set
      // afresh before the next read.
      EXPECT_EQ(m.get(kKey, small, &size), D3DERR_MOREDATA);
      char back[sizeof data] = {};
      size = sizeof back;
      EXPECT_EQ(m.get(kKey, back, &size), D3D_OK);
      EXPECT_STREQ(back, data);
      EXPECT_EQ(m.free(kKey), D3D_OK);
      EXPECT_EQ(m.free(kKey), D3DERR_NOTFOUND);
      EXPECT_EQ(m.get(kKey, back, &size), D3DERR_NOTFOUND);

      if (m.resource) {
        // SetPriority returns the priority it replaces, which is 0 for a new resource in either
        // pool. Only the managed one then reads back 5.
        EXPECT_EQ(m.resource->SetPriority(5), 0u);
        EXPECT_EQ(m.resource->GetPriority(), pool == D3DPOOL_MANAGED ? 5u : 0u);
      }
      m.object->Release();
    }
  }
}

}  // namespace
