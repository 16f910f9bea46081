// Diagnostics, object labels, the call log, injected failures, pixel formats and
// vertex layouts of the Direct3D 8 stand-in.
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <platform/not_supported.h>

#include "d3d8_internal.h"

namespace platform::d3d8 {

namespace {

std::mutex& DiagnosticsMutex() {
  static std::mutex m;
  return m;
}

// Everything here is guarded by mutex. Each draw stores an index into calls, so the two lists have
// to be cleared together. The label counters are never reset, which keeps labels unique within
// their kind.
struct LogState {
  std::mutex mutex;
  std::vector<D3DCall> calls;
  std::vector<D3DDraw> draws;
  std::unordered_map<const void*, std::string> labels;
  std::map<std::string, unsigned> labelCounters;
};

LogState& Log() {
  static LogState* state = new LogState;  // outlives objects released at exit
  return *state;
}

// skip is how many matching calls pass before the failure starts, and times how many then fail. A
// negative times never runs out.
struct Failure {
  std::string method;
  HRESULT hr;
  int times;
  int skip;
};

struct FailureState {
  std::mutex mutex;
  std::vector<Failure> failures;
  // Mirrors whether failures is non-empty, so the usual case of no failures needs no lock. It is
  // changed only while mutex is held.
  std::atomic<bool> armed{false};
};

FailureState& Failures() {
  static FailureState* state = new FailureState;
  return *state;
}

// A lone switch that guards no other data, so relaxed access is enough.
std::atomic<bool> callLogging{true};

}  // namespace

bool CallLogging() { return callLogging.load(std::memory_order_relaxed); }

void NotSupported(const char* function, const std::string& what) { LogNotSupported(function, what); }

void ReportInvalid(const char* function, const std::string& what) {
  std::lock_guard<std::mutex> lock(DiagnosticsMutex());
  std::fprintf(stderr, "platform: %s: %s\n", function, what.c_str());
}

// Numbers each kind separately from 1, giving "surface#1", "surface#2", "vb#1".
std::string MakeLabel(const char* kind) {
  LogState& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  unsigned n = ++log.labelCounters[kind];
  return std::string(kind) + "#" + std::to_string(n);
}

// An address registered again takes the new label.
void RegisterLabel(const void* object, const std::string& label) {
  LogState& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.labels[object] = label;
}

void UnregisterLabel(const void* object) {
  LogState& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.labels.erase(object);
}

// Null gives "null", and an object without a label gives its address, so the result is never empty
// for want of a registration.
std::string LabelOf(const void* object) {
  if (!object) return "null";
  LogState& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  auto it = log.labels.find(object);
  if (it != log.labels.end()) return it->second;
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return text;
}

std::string FormatArg(long long v) { return std::to_string(v); }
std::string FormatArg(unsigned long long v) { return std::to_string(v); }
// Prints six significant digits: 0.5 stays "0.5", while 1234567 becomes "1.23457e+06".
std::string FormatArg(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
std::string FormatArg(const void* object) { return LabelOf(object); }
std::string FormatArg(const char* text) { return text ? std::string(text) : std::string("null"); }
std::string FormatArg(const std::string& text) { return text; }

// The first queued entry for the method decides the outcome. With times 2 and skip 1, the first
// call passes, the second and third fail, and the fourth passes.
bool ConsumeInjectedFailure(const char* method, HRESULT* hr) {
  FailureState& state = Failures();
  if (!state.armed.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> lock(state.mutex);
  for (auto it = state.failures.begin(); it != state.failures.end(); ++it) {
    if (it->method != method) continue;
    if (it->skip > 0) {
      // Returns at once, so later entries for the same method neither fire nor count this call.
      --it->skip;
      return false;
    }
    *hr = it->hr;
    // Erasing invalidates the iterator, so the result is copied out beforehand and the loop is
    // left right after.
    if (it->times > 0 && --it->times == 0) state.failures.erase(it);
    state.armed = !state.failures.empty();
    return true;
  }
  return false;
}

void AppendCall(D3DCall call, const D3DStateSnapshot* drawState, D3DPRIMITIVETYPE type, UINT primitiveCount) {
  LogState& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (drawState) {
    D3DDraw draw;
    // Taken before the call is appended, so it is the index the call is about to get. Holding one
    // lock for both lists keeps it true when several threads record.
    draw.callIndex = log.calls.size();
    draw.method = call.method;
    draw.primitiveType = type;
    draw.primitiveCount = primitiveCount;
    draw.state = *drawState;
    log.draws.push_back(std::move(draw));
  }
  log.calls.push_back(std::move(call));
}

// Moves the arguments into the log, so a Call can be finished only once; done_ records that it
// was. A null state means the call was not a draw.
void Call::Finish(HRESULT hr, const D3DStateSnapshot* state, D3DPRIMITIVETYPE type, UINT count) {
  done_ = true;
  D3DCall call;
  call.method = method_;
  call.args = std::move(args_);
  call.result = hr;
  AppendCall(std::move(call), state, type, count);
}

// ---- formats -----------------------------------------------------------------------

const FormatInfo* FindFormat(D3DFORMAT format) {
  // Built on first use and never changed, so the returned pointers stay valid. Each entry holds
  // the bytes per pixel, then whether the format has depth, stencil and alpha bits.
  static const std::map<D3DFORMAT, FormatInfo> table = {
      {D3DFMT_R8G8B8, {3, false, false, false}},   {D3DFMT_A8R8G8B8, {4, false, false, true}},
      {D3DFMT_X8R8G8B8, {4, false, false, false}}, {D3DFMT_R5G6B5, {2, false, false, false}},
      {D3DFMT_X1R5G5B5, {2, false, false, false}}, {D3DFMT_A1R5G5B5, {2, false, false, true}},
      {D3DFMT_A4R4G4B4, {2, false, false, true}},  {D3DFMT_R3G3B2, {1, false, false, false}},
      {D3DFMT_A8, {1, false, false, true}},        {D3DFMT_A8R3G3B2, {2, false, false, true}},
      {D3DFMT_X4R4G4B4, {2, false, false, false}}, {D3DFMT_L8, {1, false, false, false}},
      {D3DFMT_A8L8, {2, false, false, true}},      {D3DFMT_A4L4, {1, false, false, true}},
      {D3DFMT_D16_LOCKABLE, {2, true, false, false}}, {D3DFMT_D32, {4, true, false, false}},
      {D3DFMT_D15S1, {2, true, true, false}},      {D3DFMT_D24S8, {4, true, true, false}},
      {D3DFMT_D16, {2, true, false, false}},       {D3DFMT_D24X8, {4, true, false, false}},
      {D3DFMT_D24X4S4, {4, true, true, false}},
  };
  auto it = table.find(format);
  return it == table.end() ? nullptr : &it->second;
}

bool IsDepthFormat(D3DFORMAT format) {
  const FormatInfo* info = FindFormat(format);
  return info && info->depth;
}

int ColorBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      // The unused X byte counts too, so this is the size of the pixel and not the number of bits
      // that carry colour.
      return 32;
    case D3DFMT_R8G8B8:
      return 24;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
      return 16;
    // Formats that FindFormat knows also end up here, such as D3DFMT_L8, D3DFMT_R3G3B2 and the
    // depth formats.
    default:
      return 0;
  }
}

namespace {

// v has to fit in the given number of bits. For 5 bits, 0x1F becomes 0xF8 | 0x07 = 0xFF and 0x10
// becomes 0x80 | 0x04 = 0x84.
inline DWORD Expand(DWORD v, int bits) {
  // Replicates the high bits into the low ones, so full intensity stays 0xFF.
  switch (bits) {
    case 1: return v ? 0xFF : 0;
    case 2: return v * 0x55;
    case 3: return (v << 5) | (v << 2) | (v >> 1);
    case 4: return v * 0x11;
    case 5: return (v << 3) | (v >> 2);
    case 6: return (v << 2) | (v >> 4);
    default: return v;
  }
}

inline DWORD Argb(DWORD a, DWORD r, DWORD g, DWORD b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Reads the low byte first, one byte at a time, so p needs no alignment.
inline WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline void Write16(BYTE* p, DWORD v) { p[0] = static_cast<BYTE>(v); p[1] = static_cast<BYTE>(v >> 8); }

}  // namespace

// Unpacks count tightly packed pixels into 8-bit ARGB. Formats without alpha come out opaque, and
// missing colour channels are filled as each case shows.
void RowToArgb(D3DFORMAT format, const BYTE* src, UINT count, DWORD* dst) {
  for (UINT i = 0; i < count; ++i) {
    DWORD out = 0xFF000000u;
    switch (format) {
      case D3DFMT_A8R8G8B8: {
        std::memcpy(&out, src + i * 4, 4);
        break;
      }
      case D3DFMT_X8R8G8B8: {
        std::memcpy(&out, src + i * 4, 4);
        // The X byte may hold anything, so it is overwritten with full alpha.
        out |= 0xFF000000u;
        break;
      }
      case D3DFMT_R8G8B8: {
        const BYTE* p = src + i * 3;
        // The bytes in memory run blue, green, red, hence the reversed indices.
        out = Argb(0xFF, p[2], p[1], p[0]);
        break;
      }
      case D3DFMT_R5G6B5: {
        DWORD v = Read16(src + i * 2);
        out = Argb(0xFF, Expand(v >> 11, 5), Expand((v >> 5) & 0x3F, 6), Expand(v & 0x1F, 5));
        break;
      }
      case D3DFMT_X1R5G5B5:
      case D3DFMT_A1R5G5B5: {
        DWORD v = Read16(src + i * 2);
        DWORD a = format == D3DFMT_A1R5G5B5 ? Expand(v >> 15, 1) : 0xFF;
        out = Argb(a, Expand((v >> 10) & 0x1F, 5), Expand((v >> 5) & 0x1F, 5), Expand(v & 0x1F, 5));
        break;
      }
      case D3DFMT_A4R4G4B4:
      case D3DFMT_X4R4G4B4: {
        DWORD v = Read16(src + i * 2);
        DWORD a = format == D3DFMT_A4R4G4B4 ? Expand(v >> 12, 4) : 0xFF;
        out = Argb(a, Expand((v >> 8) & 0xF, 4), Expand((v >> 4) & 0xF, 4), Expand(v & 0xF, 4));
        break;
      }
      case D3DFMT_R3G3B2: {
        DWORD v = src[i];
        out = Argb(0xFF, Expand(v >> 5, 3), Expand((v >> 2) & 7, 3), Expand(v & 3, 2));
        break;
      }
      case D3DFMT_A8R3G3B2: {
        DWORD v = Read16(src + i * 2);
        out = Argb(v >> 8, Expand((v >> 5) & 7, 3), Expand((v >> 2) & 7, 3), Expand(v & 3, 2));
        break;
      }
      case D3DFMT_A8:
        // An alpha-only format has no colour, which reads as black.
        out = Argb(src[i], 0, 0, 0);
        break;
      case D3DFMT_L8:
        out = Argb(0xFF, src[i], src[i], src[i]);
        break;
      case D3DFMT_A8L8: {
        DWORD v = Read16(src + i * 2);
        out = Argb(v >> 8, v & 0xFF, v & 0xFF, v & 0xFF);
        break;
      }
      case D3DFMT_A4L4: {
        DWORD v = src[i];
        DWORD l = Expand(v & 0xF, 4);
        out = Argb(Expand(v >> 4, 4), l, l, l);
        break;
      }
      default:
        // Unknown formats and depth formats give transparent black.
        out = 0;
        break;
    }
    dst[i] = out;
  }
}

// The reverse of RowToArgb. Channels are cut to their high bits without rounding; as Expand keeps
// a value's bits on top, colour channels that it widened return to the same stored value.
void RowFromArgb(D3DFORMAT format, const DWORD* src, UINT count, BYTE* dst) {
  for (UINT i = 0; i < count; ++i) {
    DWORD c = src[i];
    DWORD a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (format) {
      case D3DFMT_A8R8G8B8:
      case D3DFMT_X8R8G8B8:
        std::memcpy(dst + i * 4, &c, 4);
        break;
      case D3DFMT_R8G8B8:
        dst[i * 3] = static_cast<BYTE>(b);
        dst[i * 3 + 1] = static_cast<BYTE>(g);
        dst[i * 3 + 2] = static_cast<BYTE>(r);
        break;
      case D3DFMT_R5G6B5:
        // For example, red 0xFF, green 0x80 and blue 0 give 31<<11 | 32<<5 = 0xFC00.
        Write16(dst + i * 2, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
      case D3DFMT_X1R5G5B5:
      case D3DFMT_A1R5G5B5:
        // The X format gets the alpha bit as well; RowToArgb ignores it when reading.
        Write16(dst + i * 2, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
      case D3DFMT_A4R4G4B4:
      case D3DFMT_X4R4G4B4:
        Write16(dst + i * 2, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        break;
      case D3DFMT_R3G3B2:
        dst[i] = static_cast<BYTE>(((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6));
        break;
      case D3DFMT_A8R3G3B2:
        Write16(dst + i * 2, (a << 8) | ((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6));
        break;
      case D3DFMT_A8:
        dst[i] = static_cast<BYTE>(a);
        break;
      case D3DFMT_L8:
        // The weights add up to 256, so the shift by 8 keeps white at 255 and a grey at its own
        // value.
        dst[i] = static_cast<BYTE>((r * 77 + g * 150 + b * 29) >> 8);
        break;
      case D3DFMT_A8L8:
        Write16(dst + i * 2, (a << 8) | ((r * 77 + g * 150 + b * 29) >> 8));
        break;
      case D3DFMT_A4L4:
        dst[i] = static_cast<BYTE>(((a >> 4) << 4) | (((r * 77 + g * 150 + b * 29) >> 8) >> 4));
        break;
      default:
        // dst is left as it was, so the caller has to initialise it if the format may be unknown.
        break;
    }
  }
}

// ---- vertex layouts ------------------------------------------------------------------

FvfLayout LayoutOfFvf(DWORD fvf) {
  // Only the end of the function sets valid, so both early returns hand back a layout without it.
  FvfLayout layout;
  UINT offset = 0;
  // A position takes 12 bytes, and rhw or each blend weight adds 4, so three weights make 24.
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW: offset = 16; layout.rhw = true; break;
    case D3DFVF_XYZB1: offset = 16; layout.blendWeights = 1; break;
    case D3DFVF_XYZB2: offset = 20; layout.blendWeights = 2; break;
    case D3DFVF_XYZB3: offset = 24; layout.blendWeights = 3; break;
    case D3DFVF_XYZB4: offset = 28; layout.blendWeights = 4; break;
    case D3DFVF_XYZB5: offset = 32; layout.blendWeights = 5; break;
    default: return layout;  // no position: not a drawable layout
  }
  // The order of these tests is the order of the elements in the vertex, as each offset counts
  // what came before. Position, normal and one two-float texture coordinate give a normal at 12,
  // the coordinate at 24 and a stride of 32.
  if (fvf & D3DFVF_NORMAL) { layout.normal = static_cast<int>(offset); offset += 12; }
  if (fvf & D3DFVF_PSIZE) { layout.psize = static_cast<int>(offset); offset += 4; }
  if (fvf & D3DFVF_DIFFUSE) { layout.diffuse = static_cast<int>(offset); offset += 4; }
  if (fvf & D3DFVF_SPECULAR) { layout.specular = static_cast<int>(offset); offset += 4; }
  UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (texCount > 8) return layout;
  layout.texCount = texCount;
  for (UINT i = 0; i < texCount; ++i) {
    // Each coordinate set has a two-bit code from bit 16 upwards, and the codes 0 to 3 mean 2, 3,
    // 4 and 1 floats. Code 1 in bits 18 and 19 gives the second set three floats, or 12 bytes.
    static const UINT sizes[4] = {2, 3, 4, 1};
    UINT size = sizes[(fvf >> (16 + i * 2)) & 3];
    layout.texOffset[i] = offset;
    layout.texSize[i] = size;
    offset += size * 4;
  }
  layout.stride = offset;
  layout.valid = true;
  return layout;
}

}  // namespace platform::d3d8

// ---- test API: log, failures ----------------------------------------------------------
namespace platform {

std::string D3DCall::Text() const {
  std::string text = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += ", ";
    text += args[i];
  }
  char result[16];
  // The unsigned cast prints a failing, negative HRESULT as eight hex digits.
  std::snprintf(result, sizeof result, "0x%08" PRIX32, static_cast<uint32_t>(this->result));
  return text + ") = " + result;
}

// Base 0 accepts decimal and 0x numbers. A missing argument and text that starts with no number,
// such as "vb#3" or "null", both give 0, just like a real 0; "-1" gives 0xFFFFFFFF.
DWORD D3DCall::Arg(size_t i) const {
  if (i >= args.size()) return 0;
  const char* text = args[i].c_str();
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 0);
  if (end == text) return 0;
  return static_cast<DWORD>(v);
}

std::vector<D3DCall> D3DCalls() {
  auto& log = d3d8::Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  // Returns a copy made under the lock, so the caller can walk it while other calls are recorded.
  return log.calls;
}

std::vector<D3DDraw> D3DDraws() {
  auto& log = d3d8::Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.draws;
}

// Matches the start of the name, so an interface name selects all its methods and an empty prefix
// every call. CountD3DCalls wants the full name.
std::vector<std::string> D3DCallNames(std::string_view prefix) {
  auto& log = d3d8::Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  std::vector<std::string> names;
  for (const D3DCall& call : log.calls)
    if (call.method.compare(0, prefix.size(), prefix) == 0) names.push_back(call.method);
  return names;
}

size_t CountD3DCalls(std::string_view method) {
  auto& log = d3d8::Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  size_t n = 0;
  for (const D3DCall& call : log.calls)
    if (call.method == method) ++n;
  return n;
}

void ClearD3DCalls() {
  auto& log = d3d8::Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  // Labels and their counters stay, so living objects keep their names across a clear.
  log.calls.clear();
  log.draws.clear();
}

void SetD3DCallLogging(bool on) { d3d8::callLogging.store(on, std::memory_order_relaxed); }
bool D3DCallLogging() { return d3d8::CallLogging(); }

std::string D3DLabelOf(const void* object) { return d3d8::LabelOf(object); }

void InjectD3DFailure(std::string method, HRESULT hr, int times, int skip) {
  auto& state = d3d8::Failures();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Zero times queues nothing; stored, it would count as a failure without end, since only
  // positive counts run down.
  if (times == 0) return;
  // Added at the end, so earlier entries for the same method are used up first.
  state.failures.push_back({std::move(method), hr, times, skip});
  state.armed = true;
}

void ClearD3DFailures() {
  auto& state = d3d8::Failures();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.failures.clear();
  state.armed = false;
}

}  // namespace platform

namespace platform::d3d8 {

// Gives left, top, right and bottom, as in "{0,0,64,32}".
std::string RectText(const RECT* rect) {
  if (!rect) return "null";
  return "{" + std::to_string(rect->left) + "," + std::to_string(rect->top) + "," + std::to_string(rect->right) +
         "," + std::to_string(rect->bottom) + "}";
}

}  // namespace platform::d3d8
