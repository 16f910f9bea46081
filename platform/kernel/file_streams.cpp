// C++ file streams opened by Windows path, with the C runtime's text mode:
// LF is written as CR LF, and CR LF reads as LF.
#include <windows.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <platform/fault_injection.h>
#include <platform/paths.h>

#include <streambuf>

#include "file_object.h"

namespace {

// Opens native files from Windows paths and hands them out as standard streams. The open helpers
// give a descriptor, or -1 on failure; the factories put it into a stream buffer that closes it at
// its end, and the stream owns that buffer. Output gathers in a 4096-byte block and goes out when
// the block fills, on a flush or at destruction. Input arrives block by block, with line ends
// converted in place. A failed open still gives a stream object, but one already in the bad state.
class FdOutBuffer : public std::streambuf {
 public:
  FdOutBuffer(int fd, bool text) : fd_(fd), text_(text) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~FdOutBuffer() override {
    if (fd_ >= 0) {
      sync();
      close(fd_);
    }
  }

 protected:
  int_type overflow(int_type c) override {
    // A successful drain leaves the block empty, so the character that did not fit has room now.
    // An end-of-file argument carries no character and only asks for the drain.
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    if (fd_ < 0) return false;
    const size_t n = static_cast<size_t>(pptr() - pbase());
    // Only the pointers are reset here; buffer_ still holds the n bytes that are copied below.
    setp(buffer_, buffer_ + sizeof buffer_);
    if (n == 0) return true;
    std::string bytes;
    if (text_) {
      // Reserves room for one line feed in eight bytes; "a\nb" grows from 3 bytes to 4.
      bytes.reserve(n + n / 8);
      for (size_t i = 0; i < n; ++i) {
        if (buffer_[i] == '\n') bytes += '\r';
        bytes += buffer_[i];
      }
    } else {
      bytes.assign(buffer_, n);
    }
    if (platform::ConsumeFault(platform::Fault::FileWrite)) return false;
    // write may take only part of the bytes, so the loop goes on from done until the rest is out.
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += static_cast<size_t>(w);
    }
    return true;
  }

  int fd_;
  bool text_;
  char buffer_[4096];
};

class FdInBuffer : public std::streambuf {
 public:
  FdInBuffer(int fd, bool text) : fd_(fd), text_(text) { setg(buffer_, buffer_, buffer_); }
  ~FdInBuffer() override {
    if (fd_ >= 0) close(fd_);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    size_t kept = 0;
    // A CR held back by the last read goes first, so that an LF at the start of the new bytes can
    // pair with it. At end of file n is 0, so it is not held again and comes out as a plain
    // character.
    if (heldCr_) {
      buffer_[kept++] = '\r';
      heldCr_ = false;
    }
    ssize_t n;
    do {
      if (platform::ConsumeFault(platform::Fault::FileRead)) return traits_type::eof();
      n = read(fd_, buffer_ + kept, sizeof buffer_ - kept);
    } while (n < 0 && errno == EINTR);
    if (n < 0) n = 0;
    size_t size = kept + static_cast<size_t>(n);
    if (text_) {
      // A CR at the end may start a CR LF of the next read.
      if (n > 0 && size > 0 && buffer_[size - 1] == '\r') {
        heldCr_ = true;
        --size;
      }
      size_t out = 0;
      for (size_t i = 0; i < size; ++i) {
        if (buffer_[i] == '\r' && i + 1 < size && buffer_[i + 1] == '\n') continue;
        buffer_[out++] = buffer_[i];
      }
      size = out;
      // The read gave a lone CR. An empty get area would mean end of file, so read again to see
      // what follows it.
      if (size == 0 && heldCr_) return underflow();
    }
    setg(buffer_, buffer_, buffer_ + size);
    return size == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  bool text_;
  bool heldCr_ = false;
  char buffer_[4096];
};

// Streams that own their buffer.
template <class Stream, class Buffer>
class OwningStream : public Stream {
 public:
  explicit OwningStream(std::unique_ptr<Buffer> buffer) : Stream(buffer.get()), buffer_(std::move(buffer)) {
    if (!buffer_) this->setstate(std::ios::badbit);
  }

 private:
  std::unique_ptr<Buffer> buffer_;
};

int OpenForOutput(const char* windowsPath) {
  if (platform::ConsumeFault(platform::Fault::FileOpen)) return -1;
  const auto native = platform::NativePath(windowsPath);
  if (!native) return -1;
  struct stat info;
  // Checked before open, because O_TRUNC would empty the file and root may write to it whatever
  // its mode says.
  if (stat(native->c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || platform::IsReadOnly(info))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  const int fd = open(native->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(platform::ErrorForPath(errno, *native));
  } else if (platform::IsProgramName(windowsPath)) {
    platform::MakeProgramRunnable(fd, "OpenOutputFileStream", *native);
  }
  return fd;
}

int OpenForInput(const char* windowsPath) {
  if (platform::ConsumeFault(platform::Fault::FileOpen)) return -1;
  const auto native = platform::NativePath(windowsPath);
  if (!native) return -1;
  const int fd = open(native->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) SetLastError(platform::ErrorForPath(errno, *native));
  return fd;
}

}  // namespace

namespace platform {

std::unique_ptr<std::ostream> OpenOutputFileStream(const char* windowsPath, bool textMode) {
  const int fd = OpenForOutput(windowsPath);
  auto buffer = fd < 0 ? nullptr : std::make_unique<FdOutBuffer>(fd, textMode);
  return std::make_unique<OwningStream<std::ostream, FdOutBuffer>>(std::move(buffer));
}

std::unique_ptr<std::istream> OpenInputFileStream(const char* windowsPath, bool textMode) {
  const int fd = OpenForInput(windowsPath);
  auto buffer = fd < 0 ? nullptr : std::make_unique<FdInBuffer>(fd, textMode);
  return std::make_unique<OwningStream<std::istream, FdInBuffer>>(std::move(buffer));
}

}  // namespace platform
