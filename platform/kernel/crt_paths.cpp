// The C runtime's path splitter and builder, Shift_JIS aware: the second byte
// of a two-byte character is never taken for a separator or a dot.
#include <windows.h>

#include <strings.h>

#include <cstring>

#include <platform/codepage.h>

namespace {

// Copies [begin, end) and cuts it to capacity - 1 characters to leave room for the terminator, so
// `capacity` must be at least 1. A null `out` means the caller does not want this part.
void CopyPart(char* out, size_t capacity, const char* begin, const char* end) {
  if (!out) return;
  size_t n = static_cast<size_t>(end - begin);
  if (n > capacity - 1) n = capacity - 1;
  std::memcpy(out, begin, n);
  out[n] = '\0';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// True when the text's last character is a separator.
bool EndsInSeparator(const char* text) {
  // The scan has to run from the start, because a last byte 0x5C may be half of a character: 83 5C
  // is one character and gives false, while 41 5C ends in a real backslash.
  bool last = false;
  for (const char* p = text; *p; ++p) {
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
      last = false;
    } else {
      last = IsSeparator(*p);
    }
  }
  return last;
}

class Builder {
 public:
  explicit Builder(char* out) : out_(out) {}
  void Put(char c) {
    // Characters beyond _MAX_PATH - 1 are dropped silently, which leaves End a place for the
    // terminator. The output buffer must therefore hold _MAX_PATH characters.
    if (used_ < _MAX_PATH - 1) out_[used_++] = c;
  }
  void Put(const char* text) {
    while (*text) Put(*text++);
  }
  void End() { out_[used_] = '\0'; }

 private:
  char* out_;
  size_t used_ = 0;
};

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (!path) path = "";
  const char* p = path;
  if (p[0] && p[1] == ':') {
    CopyPart(drive, _MAX_DRIVE, p, p + 2);
    p += 2;
  } else {
    // An empty range still writes a terminator, so a missing drive gives an empty string and not
    // stale text.
    CopyPart(drive, _MAX_DRIVE, p, p);
  }
  const char* nameStart = p;
  const char* lastDot = nullptr;
  for (const char* q = p; *q; ++q) {
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(*q)) && q[1]) {
      ++q;
    } else if (IsSeparator(*q)) {
      nameStart = q + 1;
      // A dot seen so far belonged to a folder name; without the reset, a.b\name would be split
      // inside the folder.
      lastDot = nullptr;
    } else if (*q == '.') {
      lastDot = q;
    }
  }
  const char* end = p + std::strlen(p);
  CopyPart(dir, _MAX_DIR, p, nameStart);
  // With no dot the name runs to the end, and the extension becomes the empty range from `end` to
  // `end`.
  const char* nameEnd = lastDot ? lastDot : end;
  CopyPart(fname, _MAX_FNAME, nameStart, nameEnd);
  CopyPart(ext, _MAX_EXT, nameEnd, end);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
  if (!path) return;
  Builder out(path);
  if (drive && *drive) {
    out.Put(*drive);
    out.Put(':');
  }
  if (dir && *dir) {
    out.Put(dir);
    // A separator is added only when the folder lacks one, just as the dot below is added only
    // when the extension lacks one.
    if (!EndsInSeparator(dir)) out.Put('\\');
  }
  if (fname) out.Put(fname);
  if (ext && *ext) {
    if (*ext != '.') out.Put('.');
    out.Put(ext);
  }
  out.End();
}

int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

int _strnicmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }
