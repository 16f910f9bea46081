// Appends the installer's archive to a built installer stub.
//
//   mendkit_pack <stub> <output> <entry>...
//
// An entry "NAME/" (or "NAME\") is a folder; "NAME=SOURCE" a file whose
// contents are read from SOURCE. Names are relative to the game folder; '/'
// in a name is written as '\'. Folders come first in the archive whatever
// the order given.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/mendkit_archive_writer.h"

namespace {

std::string ArchiveName(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

vorn_tools::Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return vorn_tools::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mendkit_pack <stub> <output> [NAME/ | NAME=SOURCE]...\n");
    return 2;
  }
  try {
    vorn_tools::MendkitArchiveWriter writer;
    for (int i = 3; i < argc; ++i) {
      const std::string entry = argv[i];
      const auto equals = entry.find('=');
      if (equals == std::string::npos) {
        if (entry.empty() || (entry.back() != '/' && entry.back() != '\\')) {
          std::fprintf(stderr, "mendkit_pack: a folder ends with '/', a file is NAME=SOURCE: %s\n", entry.c_str());
          return 2;
        }
        writer.AddFolder(ArchiveName(entry));
      } else {
        writer.AddFile(ArchiveName(entry.substr(0, equals)), ReadAll(entry.substr(equals + 1)));
      }
    }
    vorn_tools::AppendMendkitArchive(argv[1], argv[2], writer.Body());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mendkit_pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
