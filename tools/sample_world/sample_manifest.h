// The sample game's manifests: what goes where in the installed game folder.
// A manifest is UTF-8 text, one statement a line, '#' starts a comment:
//
//   include manifests/*.manifest         other manifests, sorted, relative to this file
//   [archive main.cr]                    following entries go into main/cr/main.cr
//   table Demo.tbl source=tables/Demo.tsv
//   texture sys00.ptx/white fill=flat size=8x8 colour=#ffffff
//   [folder bgm]                         ... into main/bgm/
//   music bgm01.ogg notes=220,330 step=0.5
//   [main]                               ... into main/
//   [game]                               ... into the game folder itself
//   [save]                               save files into main/save/ (a player's own save stays)
//   [names script]                       each line names one member of a name space
//   Opening
//
// An entry is a kind, a file name and key=value options (a value with spaces
// in double quotes). Sections of the same name in several manifests are one
// section. Every error names the manifest file and line (ManifestError).
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn_tools {

// Where a statement stands: the file as given (relative to the sample root
// where possible) and its 1-based line.
struct ManifestPlace {
  std::string file;
  int line = 0;
};
std::string Describe(const ManifestPlace& place);

// "file:line: message".
class ManifestError : public std::runtime_error {
 public:
  ManifestError(const ManifestPlace& place, const std::string& message);
};

struct ManifestEntry {
  // table, texture, mesh, sound, music, raw, text, map, pev, model, motions, cloth, effect, save, ...; labyrinth
  // until its floors' entries take its place (sample_world/labyrinth_entries.h)
  std::string kind;
  std::string name;  // the file name (texture: "pack.ptx/entry", effect: "file.mta/id"), UTF-8
  std::map<std::string, std::string> options;
  ManifestPlace place;

  // The option's value, or the fallback; Required throws naming the entry.
  std::string Option(const std::string& key, const std::string& fallback) const;
  std::string Required(const std::string& key) const;
  bool Has(const std::string& key) const { return options.count(key) != 0; }
  // Throws for an option outside `known` (a misspelt key must not pass).
  void AllowOnly(std::initializer_list<const char*> known) const;
};

enum class ContainerKind { Game, Main, Archive, Folder, Save };

// One destination: the game folder, the main folder, an archive under
// main/cr, a folder under main or the save folder main/save.
struct ManifestContainer {
  ContainerKind kind = ContainerKind::Main;
  std::string name;  // "main.cr", "bgm"; empty for the game and main folders
  std::vector<ManifestEntry> entries;
  ManifestPlace place;  // where it was first opened
};

struct ManifestName {
  std::string name;
  ManifestPlace place;
};

struct Manifest {
  std::filesystem::path root;                    // the sample folder; sources are relative to it
  std::vector<ManifestContainer> containers;     // in first-seen order
  std::map<std::string, std::vector<ManifestName>> nameLists;  // [names <space>]
  std::vector<std::filesystem::path> files;      // every manifest read
};

// How a file below the sample root is named in messages: "sample/tables/Demo.tsv".
std::string DisplayName(const Manifest& manifest, const std::filesystem::path& file);

// Reads the manifest and everything it includes. The sample root is the
// folder of the first manifest.
Manifest LoadManifest(const std::filesystem::path& file);

// The line up to a '#' that begins a word outside double quotes.
std::string StripManifestComment(const std::string& line);

// A manifest's text split into words: spaces and tabs separate, double quotes
// group (and are dropped). Throws for an unclosed quote.
std::vector<std::string> SplitManifestWords(const std::string& line, const ManifestPlace& place);

// UTF-8 to code page 932; throws naming the place when a character has no
// code page 932 form.
std::string ToCp932(const std::string& utf8, const ManifestPlace& place);

}  // namespace vorn_tools
