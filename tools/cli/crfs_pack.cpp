// CRFS archives: pack a folder, list an archive, extract its entries. Listing
// and extraction go through the game's own reader, so they check archives
// made elsewhere too.
//
//   crfs_pack pack <folder> <archive.cr> [--type .ext=0|1|2]... [--level 0-9] [--header-a N] [--header-b N]
//   crfs_pack list <archive.cr>
//   crfs_pack extract <archive.cr> <out-folder> [name...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/codepage.h>

#include "Common/vornByteStream.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "formats/crfs_writer.h"

using vornSDK::Utility::CFileSystemManager;
using vornSDK::Utility::CRFileSystem;
using vornSDK::VTL::smart_ptr;

namespace {

// Returns 2 so that callers can write "return Usage();". A wrong command line thus differs from a
// failed operation, which exits with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: crfs_pack pack <folder> <archive.cr> [--type .ext=0|1|2]... [--level 0-9]\n"
               "                      [--header-a N] [--header-b N]\n"
               "       crfs_pack list <archive.cr>\n"
               "       crfs_pack extract <archive.cr> <out-folder> [name...]\n"
               "decode types: 0 stored, 1 save block, 2 zlib; without --type each file gets\n"
               "zlib when that makes it smaller, else stored (.ogg always stored)\n");
  return 2;
}

// Base 0 lets the prefix choose the base: "0x10" is 16, "010" is 8 and "10" is 10. Text without
// digits makes stoul throw, and comparing used with the length refuses leftovers as in "12abc".
// The exceptions end in main's handler, with exit code 1.
uint32_t Number(const std::string& text) {
  size_t used = 0;
  const unsigned long v = std::stoul(text, &used, 0);
  if (used != text.size() || v > 0xFFFFFFFFul) throw std::invalid_argument("not a number: " + text);
  return static_cast<uint32_t>(v);
}

// The arguments after the two paths are read in pairs, an option and its value. The archive is not
// touched until all of them have been accepted.
int Pack(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  vorn_tools::CrfsWriter::Options options;
  vorn_tools::CrfsTypeRules rules;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Checked before the value is fetched, since an option in last place has none and args[++i]
    // would run past the end.
    if (i + 1 >= args.size()) return Usage();
    const std::string& v = args[++i];
    if (a == "--type") {
      const size_t eq = v.find('=');
      // For ".ogg=0" the '=' is at 4, giving the extension ".ogg" and type 0. Testing for an empty
      // value comes before v[0] is read.
      if (eq == std::string::npos || v.empty() || v[0] != '.') return Usage();
      const uint32_t type = Number(v.substr(eq + 1));
      if (type > vorn_tools::kCrfsZlib) return Usage();
      // The key keeps its leading dot and is converted to code page 932, the encoding entry names
      // have inside the archive. A later rule for the same extension replaces the earlier one.
      rules[platform::Cp932FromUtf8(v.substr(0, eq))] = type;
    } else if (a == "--level") {
      options.zlibLevel = static_cast<int>(Number(v));
      if (options.zlibLevel > 9) return Usage();
    } else if (a == "--header-a") {
      options.headerA = Number(v);
    } else if (a == "--header-b") {
      options.headerB = Number(v);
    } else {
      return Usage();
    }
  }
  vorn_tools::CrfsWriter writer(options);
  vorn_tools::PackFolder(writer, args[0], rules);
  writer.WriteFile(args[1]);
  std::printf("%zu entries -> %s\n", writer.EntryCount(), args[1].c_str());
  return 0;
}

// The archive's entries as resource names ("bg02.ptx", "readme").
std::vector<std::string> EntryNames(const CRFileSystem& fs) {
  std::vector<std::string> names;
  for (const auto& [extension, group] : fs.GetIndex()) {
    // The index keeps extension and name apart, and "." marks the group without an extension.
    // "bg02" in group ".ptx" becomes "bg02.ptx", while "readme" in group "." stays as it is.
    for (const auto& entry : group) names.push_back(extension == "." ? entry.first : entry.first + extension);
  }
  return names;
}

// Gives an empty pointer on failure after printing the message, so callers just return 1.
smart_ptr<CRFileSystem> OpenArchive(const std::string& path) {
  smart_ptr<CRFileSystem> fs(new CRFileSystem);
  if (!fs->Open(platform::Cp932FromUtf8(path))) {
    std::fprintf(stderr, "crfs_pack: %s: not a readable CRFS archive (see the log for the reason)\n", path.c_str());
    return smart_ptr<CRFileSystem>();
  }
  return fs;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const auto fs = OpenArchive(args[0]);
  if (!fs) return 1;
  std::printf("header A 0x%08X, header B 0x%08X\n", fs->GetHeaderA(), fs->GetHeaderB());
  std::printf("%-4s %10s %10s %10s  %s\n", "type", "offset", "stored", "field2", "name");
  for (const auto& [extension, group] : fs->GetIndex()) {
    for (const auto& [name, entry] : group) {
      const std::string full = extension == "." ? name : name + extension;
      // Names are turned into UTF-8 for printing; the sizes and the offset are shown as the index
      // holds them.
      std::printf("%-4u %10u %10u %10u  %s\n", entry.decodeType, entry.offset, entry.storedSize, entry.field2,
                  platform::Utf8FromCp932(full).c_str());
    }
  }
  return 0;
}

// Each entry is tried on its own: a failure is printed and counted, and the loop goes on. One
// damaged entry therefore does not cost the others, but the exit code is still 1.
int Extract(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  const auto fs = OpenArchive(args[0]);
  if (!fs) return 1;
  CFileSystemManager manager;
  manager.AddFileSystem(fs);
  std::vector<std::string> names;
  for (size_t i = 2; i < args.size(); ++i) names.push_back(platform::Cp932FromUtf8(args[i]));
  // No names given means the whole archive. EntryNames already answers in code page 932, so those
  // names need no conversion.
  if (names.empty()) names = EntryNames(*fs);
  // An existing folder is no error here.
  std::filesystem::create_directories(args[1]);
  int failures = 0;
  for (const auto& name : names) {
    const std::string shown = platform::Utf8FromCp932(name);
    try {
      const auto stream = manager.OpenByName(name);
      // A null stream means the name could not be opened; an invalid one was opened but its
      // content is damaged.
      if (!stream || stream->IsInvalid()) {
        std::fprintf(stderr, "crfs_pack: %s: %s\n", shown.c_str(), stream ? "damaged entry" : "not found or damaged");
        ++failures;
        continue;
      }
      std::string bytes;
      char buffer[65536];
      // A read of 0 bytes ends the loop. The entry is gathered completely before the output file
      // is opened, so an exception while reading leaves no half-written file.
      for (uint32_t n; (n = stream->ReadSome(buffer, sizeof buffer)) != 0;) bytes.append(buffer, n);
      std::ofstream out(std::filesystem::path(args[1]) / shown, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffered bytes, so a write that fails this late still shows in the
      // check below.
      out.close();
      // Caught by this loop's own handler, so it counts as one failed entry.
      if (!out) throw std::runtime_error("cannot write " + shown);
      std::printf("%10zu  %s\n", bytes.size(), shown.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crfs_pack: %s: %s\n", shown.c_str(), e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // The handlers get what follows the command, so args[0] is their first own argument.
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "pack") return Pack(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crfs_pack: %s\n", e.what());
    return 1;
  }
  return Usage();
}
