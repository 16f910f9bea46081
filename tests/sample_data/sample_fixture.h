// A sample of one's own in a temporary folder: manifests and table sources
// written as UTF-8 text, as an editor saves them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "sample_world/sample_game_writer.h"
#include "support/temp_dir.h"

namespace sample_data_test {

// The test sources' narrow literals are Shift_JIS; manifests are UTF-8.
inline std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

class SampleFolder {
 public:
  // Writes a file below sample/ (UTF-8 text given as u8 literal).
  void Write(const std::string& relative, std::u8string_view text) const {
    dir.WriteFile("sample/" + relative, Utf8(text));
  }
  std::filesystem::path Manifest() const { return dir.Path() / "sample" / "game.manifest"; }
  std::filesystem::path Game() const { return dir.Path() / "game"; }
  vorn_tools::SampleGameSources Load() const { return vorn_tools::LoadSampleGame(Manifest()); }
  // The message of the ManifestError that loading raises, or "" when none.
  std::string LoadError() const {
    try {
      Load();
    } catch (const vorn_tools::ManifestError& error) {
      return error.what();
    }
    return "";
  }

 private:
  vorn_test::TempDir dir;
};

// `text` with its first `from` replaced by `to` (as it was when absent).
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// What one check of the sample check refuses in a sample of a manifest and
// one table of ways (events/ways.tsv).
template <class Check>
std::vector<std::string> RefusalsOf(Check check, const std::string& manifest, const std::string& ways) {
  SampleFolder sample;
  sample.Write("game.manifest", std::u8string(manifest.begin(), manifest.end()));
  sample.Write("events/ways.tsv", std::u8string(ways.begin(), ways.end()));
  std::vector<std::string> problems;
  check(sample.Load(), problems);
  return problems;
}

// The sample game as the build writes it, in a temporary folder, its main
// archive opened as the file system its maps and tables are read from.
class WrittenSample {
 public:
  WrittenSample() : sources(vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST)) {
    vorn_tools::WriteSampleGame(sources, dir.Path());
    const std::string path = dir.Native() + "main/cr/main.cr";
    vornSDK::VTL::smart_ptr<vornSDK::Utility::CRFileSystem> archive(new vornSDK::Utility::CRFileSystem);
    if (!archive->Open(path)) throw std::runtime_error("the written sample's archive does not open: " + path);
    files.AddFileSystem(archive);
  }

 private:
  vorn_test::TempDir dir;

 public:
  const vorn_tools::SampleGameSources sources;
  vornSDK::Utility::CFileSystemManager files;
};

}  // namespace sample_data_test
