// Save blocks: wrap a file into the save-block form, or unwrap one through the
// game's own reader and say why a damaged block is refused.
//
//   saveblock wrap <in> <out> [--key 0-255] [--zlib]
//   saveblock unwrap <in> <out> [--zlib]
// --zlib compresses before wrapping / inflates after unwrapping, as the game's
// save files are stored.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Common/vornCompress.h"
#include "Common/vornCrc32.h"
#include "Common/vornSaveBlock.h"
#include "formats/save_block_writer.h"

namespace sdk = vornSDK::Common;

namespace {

// Returns 2, the exit code for a wrong command line; refused blocks and failed files give 1.
int Usage() {
  std::fprintf(stderr,
               "usage: saveblock wrap <in> <out> [--key 0-255] [--zlib]\n"
               "       saveblock unwrap <in> <out> [--zlib]\n");
  return 2;
}

vorn_tools::Bytes ReadFile(const std::string& path) {
  // Binary mode matters on Windows, where text mode would change line ends and so the checksum.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return vorn_tools::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const uint8_t* data, size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
  // Closed before the test so that an error while flushing is noticed too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Why the reader refused the block.
std::string Diagnose(const vorn_tools::Bytes& block) {
  // The head is a 4-byte checksum and one key byte. This test also keeps the reads and the
  // subtraction below in range.
  if (block.size() < 5) {
    return "the block holds " + std::to_string(block.size()) + " bytes, less than its 5-byte head";
  }
  // The checksum is stored lowest byte first: 78 56 34 12 reads as 0x12345678. The last byte is
  // cast first because shifting a value of 0x80 or more by 24 would run into the sign bit of an
  // int.
  const uint32_t stored = block[0] | (block[1] << 8) | (block[2] << 16) | (static_cast<uint32_t>(block[3]) << 24);
  // The checksum starts at the key byte, so a changed key is noticed as well as a changed payload.
  const uint32_t computed = sdk::CRC32(block.data() + 4, static_cast<uint32_t>(block.size() - 4));
  char text[128];
  std::snprintf(text, sizeof text, "CRC-32 mismatch: stored 0x%08X, computed 0x%08X: the block is damaged", stored,
                computed);
  return text;
}

int Wrap(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  // -1 stands for no --key, as 0 is a valid key. In that case WrapSaveBlockNow supplies the key
  // itself.
  int key = -1;
  bool zlib = false;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--zlib") {
      zlib = true;
    } else if (args[i] == "--key" && i + 1 < args.size()) {
      // Base 0 accepts "31" and "0x1F" alike.
      key = std::stoi(args[++i], nullptr, 0);
      if (key < 0 || key > 255) return Usage();
    } else {
      return Usage();
    }
  }
  vorn_tools::Bytes data = ReadFile(args[0]);
  // Compression comes before wrapping, so unwrapping must inflate last. The size printed at the
  // end is then the compressed one.
  if (zlib) data = vorn_tools::ZlibCompress(data);
  const vorn_tools::Bytes block =
      key < 0 ? vorn_tools::WrapSaveBlockNow(data) : vorn_tools::WrapSaveBlock(data, static_cast<uint8_t>(key));
  WriteFile(args[1], block.data(), block.size());
  std::printf("%zu bytes -> %zu-byte block, key %u\n", data.size(), block.size(), block[4]);
  return 0;
}

int Unwrap(const std::vector<std::string>& args) {
  // A third argument can be nothing but --zlib, so further down the count alone tells whether to
  // inflate.
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "--zlib")) return Usage();
  const vorn_tools::Bytes block = ReadFile(args[0]);
  // The reader takes a 32-bit size. Without this check a file of 0x100000005 bytes would be passed
  // on as one of 5.
  if (block.size() > 0xFFFFFFFFu) throw std::runtime_error("block larger than 4 GiB");
  sdk::ByteBuffer data = sdk::UnscrambleBlock(block.data(), static_cast<uint32_t>(block.size()));
  if (!data) {
    std::fprintf(stderr, "saveblock: %s refused: %s\n", args[0].c_str(), Diagnose(block).c_str());
    return 1;
  }
  if (args.size() == 3) {
    sdk::CCompressor compressor(1024, 1024, -1);
    // The old buffer is read during the call and replaced afterwards. SaveDataLimit bounds the
    // inflated size, so a small block cannot grow without limit.
    data = compressor.Uncompress(data.get(), sdk::ByteCount(data), sdk::SaveDataLimit);
    if (!data) {
      std::fprintf(stderr, "saveblock: %s refused: the payload is not one complete zlib stream of at most %u bytes\n",
                   args[0].c_str(), sdk::SaveDataLimit);
      return 1;
    }
  }
  // Reached after every check has passed, so a refused block leaves an existing output file
  // unchanged.
  WriteFile(args[1], data.get(), sdk::ByteCount(data));
  std::printf("%zu-byte block, key %u -> %u bytes\n", block.size(), block[4], sdk::ByteCount(data));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "wrap") return Wrap(args);
    if (command == "unwrap") return Unwrap(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "saveblock: %s\n", e.what());
    return 1;
  }
  // Reached when the command is neither wrap nor unwrap.
  return Usage();
}
