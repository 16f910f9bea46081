/*
 * Converts text between CP932, UTF-8 and UTF-16 through iconv. Each public function keeps its own
 * converter per thread, opened on the first call there and reused afterwards, and sends the whole
 * text through Run. The UTF-16 pair packs code units into little-endian bytes around that call.
 * Input that iconv rejects does not fail the conversion; a question mark takes its place.
 */
#include <platform/codepage.h>

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// One converter per direction and thread: iconv descriptors keep shift state
// and must not be shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts bytes; on an invalid sequence emits `replacement` and skips
  // `skip` input bytes.
  std::string Run(std::string_view input, std::string_view replacement, size_t skip) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    // Puts the descriptor back into its initial shift state, since the same converter served
    // earlier texts on this thread.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof(buffer);
      const size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (result == static_cast<size_t>(-1)) {
        // Only the 1024-byte buffer was full. iconv has already moved `in` and `inLeft` past what
        // it converted, so the next round goes on from there.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end)
        out.append(replacement);
        // A truncated tail can be shorter than `skip`; without this limit `inLeft` would wrap
        // around and the loop would read past the input.
        const size_t n = skip < inLeft ? skip : inLeft;
        in += n;
        inLeft -= n;
      }
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    // A null input asks iconv to write out whatever a stateful encoding still needs to return to
    // its initial state.
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8FromCp932(std::string_view text) {
  thread_local Converter converter("UTF-8", "CP932");
  return converter.Run(text, "?", 1);
}

std::string Cp932FromUtf8(std::string_view text) {
  thread_local Converter converter("CP932", "UTF-8");
  return converter.Run(text, "?", 1);
}

std::u16string Utf16FromCp932(std::string_view text) {
  thread_local Converter converter("UTF-16LE", "CP932");
  // The replacement is itself one UTF-16LE unit. Its length is given because the constructor
  // without one would stop at the zero byte, and a single byte would misalign everything after it.
  const std::string bytes = converter.Run(text, std::string("?\0", 2), 1);
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    // Low byte first: CP932 82 A0 becomes the bytes 42 30, which join to 0x3042. The casts to
    // unsigned char keep bytes from 0x80 up from being sign-extended.
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string Cp932FromUtf16(std::u16string_view text) {
  thread_local Converter converter("CP932", "UTF-16LE");
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  // Skipping two bytes drops exactly one code unit, so the rest stays aligned.
  return converter.Run(bytes, "?", 2);
}

}  // namespace platform
