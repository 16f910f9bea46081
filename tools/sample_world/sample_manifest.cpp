/*
 * Reads the sample game's manifests into one Manifest and supplies the text helpers they need.
 * LoadManifest fixes the sample root first, because the names used in messages are made relative
 * to it, then hands the first file to a ManifestReader. The reader takes one line at a time,
 * strips the comment, splits the rest into words and treats it as a section header, a name, an
 * include or an entry. Includes recurse through the same reader, so all files fill the same
 * containers and name lists. Each fault is thrown as a ManifestError, which ends the load at the
 * first one.
 */
#include "sample_world/sample_manifest.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <platform/codepage.h>

namespace vorn_tools {

std::string Describe(const ManifestPlace& place) { return place.file + ":" + std::to_string(place.line); }

ManifestError::ManifestError(const ManifestPlace& place, const std::string& message)
    : std::runtime_error(Describe(place) + ": " + message) {}

std::string ManifestEntry::Option(const std::string& key, const std::string& fallback) const {
  const auto it = options.find(key);
  return it == options.end() ? fallback : it->second;
}

std::string ManifestEntry::Required(const std::string& key) const {
  const auto it = options.find(key);
  if (it == options.end()) throw ManifestError(place, kind + " " + name + ": the option " + key + "= is missing");
  return it->second;
}

// Options are held in a sorted map, so with several unknown keys the alphabetically first is the
// one reported.
void ManifestEntry::AllowOnly(std::initializer_list<const char*> known) const {
  for (const auto& [key, value] : options) {
    // Comparing a std::string with the C string compares the text, not the pointers.
    if (std::none_of(known.begin(), known.end(), [&wanted = key](const char* k) { return wanted == k; })) {
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
      throw ManifestError(place, kind + " " + name + ": unknown option " + key + "= (known: " + list + ")");
    }
  }
}

// Quotes are tracked so that a '#' inside a quoted value stays. With an unclosed quote the rest of
// the line is kept, and SplitManifestWords then throws for it.
std::string StripManifestComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    // A comment starts at a '#' that begins a word; "colour=#ff0000" keeps its value.
    if (!quoted && line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

// Quotes may open in the middle of a word: strings="1=Hello World" becomes the single word
// strings=1=Hello World. A quote character itself can't be part of a word, as there is no escape
// for it.
std::vector<std::string> SplitManifestWords(const std::string& line, const ManifestPlace& place) {
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from word being empty, so that "" still counts as a word, an empty one.
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw ManifestError(place, "a double quote is not closed");
  // The last word has no separator after it and is pushed here.
  if (inWord) words.push_back(word);
  return words;
}

std::string ToCp932(const std::string& utf8, const ManifestPlace& place) {
  const std::string converted = platform::Cp932FromUtf8(utf8);
  // Converting back and comparing finds a character that was replaced or dropped on the way,
  // whatever the conversion put in its place.
  if (platform::Utf8FromCp932(converted) != utf8) {
    throw ManifestError(place, "\"" + utf8 + "\" has characters without a Shift_JIS form");
  }
  return converted;
}

std::string DisplayName(const Manifest& manifest, const std::filesystem::path& file) {
  std::error_code error;
  // Relative to the root's parent, so the sample folder's own name stays in front. Where no
  // relative path exists, such as on another Windows drive, the file is named as given.
  const auto relative = std::filesystem::relative(file, manifest.root.parent_path(), error);
  return (error || relative.empty()) ? file.string() : relative.generic_string();
}

namespace {

class ManifestReader {
 public:
  explicit ManifestReader(Manifest& manifest) : manifest(manifest) {}

  // Reads one manifest and, through Include, those below it. `from` is the statement that asked
  // for the file, and is the place blamed when it can't be opened or is already being read.
  void Read(const std::filesystem::path& file, const ManifestPlace& from) {
    const auto canonical = std::filesystem::weakly_canonical(file);
    // `reading` holds just the chain of manifests still open. The canonical path makes two
    // spellings of one file count as the same, so a cycle stops here instead of recursing without
    // end.
    if (!reading.insert(canonical).second) throw ManifestError(from, "includes itself: " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ManifestError(from, "cannot open the manifest " + file.string());
    manifest.files.push_back(file);
    ManifestContainer* container = nullptr;
    std::string nameSpace;
    std::string line;
    ManifestPlace place{DisplayName(manifest, file), 0};
    while (std::getline(in, line)) {
      // Counted before anything can throw or skip the line, so blank and comment lines count too
      // and numbers start at 1.
      ++place.line;
      const std::string text = StripManifestComment(line);
      const auto words = SplitManifestWords(text, place);
      if (words.empty()) continue;
      if (words[0].front() == '[') {
        // OpenSection sets nameSpace for a [names] section only. Without this reset, entries of a
        // later [main] would still be taken as names.
        nameSpace.clear();
        // The whole text is passed, since splitting on spaces has torn the header apart: "[archive
        // main.cr]" gives "[archive" and "main.cr]".
        container = OpenSection(text, place, nameSpace);
        continue;
      }
      // Tested before include and entries, so inside a [names] section a line such as "include x"
      // is refused for having two words.
      if (!nameSpace.empty()) {
        if (words.size() != 1) throw ManifestError(place, "a [names] section holds one name a line");
        manifest.nameLists[nameSpace].push_back({words[0], place});
        continue;
      }
      if (words[0] == "include") {
        if (words.size() != 2) throw ManifestError(place, "include takes one file or pattern");
        Include(file.parent_path(), words[1], place);
        continue;
      }
      if (container == nullptr) throw ManifestError(place, "an entry before any [section]");
      container->entries.push_back(ParseEntry(words, place));
    }
    // Leaving the chain lets two manifests include the same third one. Its statements are then
    // read once for each include.
    reading.erase(canonical);
  }

 private:

  // Returns the container that the following entries go to, or null for a [names] section, where
  // nameSpace is set instead.
  ManifestContainer* OpenSection(const std::string& text, const ManifestPlace& place, std::string& nameSpace) {
    const size_t open = text.find('['), close = text.find(']');
    if (close == std::string::npos || close < open) throw ManifestError(place, "a section header needs its ]");
    const auto words = SplitManifestWords(text.substr(open + 1, close - open - 1), place);
    if (words.empty()) throw ManifestError(place, "an empty section header");
    const std::string& kind = words[0];
    ContainerKind containerKind;
    std::string name;
    if (kind == "game" && words.size() == 1) {
      containerKind = ContainerKind::Game;
    } else if (kind == "main" && words.size() == 1) {
      containerKind = ContainerKind::Main;
    } else if (kind == "save" && words.size() == 1) {
      containerKind = ContainerKind::Save;
    } else if (kind == "archive" && words.size() == 2) {
      containerKind = ContainerKind::Archive;
      name = words[1];
      // Four characters are the least that leave a name before ".cr". A slash is refused because
      // archives lie directly in main/cr.
      if (name.size() < 4 || name.substr(name.size() - 3) != ".cr" || name.find('/') != std::string::npos) {
        throw ManifestError(place, "an archive is named <name>.cr: " + name);
      }
    } else if (kind == "folder" && words.size() == 2) {
      containerKind = ContainerKind::Folder;
      name = words[1];
      // "cr" is the archives' own folder. Any ".." is refused, even within a longer name, as is a
      // leading slash.
      if (name == "cr" || name.find("..") != std::string::npos || name.front() == '/') {
        throw ManifestError(place, "a folder below main, not cr: " + name);
      }
    } else if (kind == "names" && words.size() == 2) {
      nameSpace = words[1];
      // Indexing creates the list, so a name space without any names still exists in the manifest.
      manifest.nameLists[nameSpace];
      return nullptr;
    } else {
      throw ManifestError(place,
                          "unknown section [" + text.substr(open + 1, close - open - 1) +
                              "] (known: [game], [main], [save], [archive <name>.cr], [folder <name>], [names <space>])");
    }
    // A section seen before is continued, also from another manifest, and keeps the place where it
    // was first opened. The kinds without a name match on their kind alone.
    for (auto& container : manifest.containers) {
      if (container.kind == containerKind && container.name == name) return &container;
    }
    manifest.containers.push_back({containerKind, name, {}, place});
    return &manifest.containers.back();
  }

  static ManifestEntry ParseEntry(const std::vector<std::string>& words, const ManifestPlace& place) {
    static const std::set<std::string> kinds = {"table", "texture", "mesh", "sound", "music", "raw", "text",
                                                "map", "pev", "model", "motions", "cloth", "effect", "save",
                                                "chaptersave", "book", "program", "labyrinth"};
    if (!kinds.count(words[0])) {
      throw ManifestError(place, "unknown entry kind " + words[0] +
                                     " (known: table, texture, mesh, sound, music, raw, text, map, pev, model, motions,"
                                     " cloth, effect, save, chaptersave, book, program, labyrinth)");
    }
    // An '=' in the second word means that the file name was left out, as in "table source=x.tsv".
    if (words.size() < 2 || words[1].find('=') != std::string::npos) {
      throw ManifestError(place, words[0] + " needs a file name");
    }
    ManifestEntry entry{words[0], words[1], {}, place};
    for (size_t i = 2; i < words.size(); ++i) {
      // Only the first '=' divides key and value, so strings=1=Hello gives the key "strings" and
      // the value "1=Hello".
      const size_t eq = words[i].find('=');
      if (eq == std::string::npos || eq == 0) throw ManifestError(place, "expected key=value, found " + words[i]);
      if (!entry.options.emplace(words[i].substr(0, eq), words[i].substr(eq + 1)).second) {
        throw ManifestError(place, "the option " + words[i].substr(0, eq) + "= is given twice");
      }
    }
    return entry;
  }

  // Takes one '*' in the last part of the path; a further '*' is matched as a plain character. A
  // plain name must exist, while a pattern may match nothing.
  void Include(const std::filesystem::path& folder, const std::string& pattern, const ManifestPlace& place) {
    const std::filesystem::path path = folder / pattern;
    const std::string leaf = path.filename().string();
    const size_t star = leaf.find('*');
    if (star == std::string::npos) {
      Read(path, place);
      return;
    }
    const std::string prefix = leaf.substr(0, star), suffix = leaf.substr(star + 1);
    std::vector<std::filesystem::path> matches;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(path.parent_path(), error)) {
      const std::string name = item.path().filename().string();
      // The length test keeps prefix and suffix from overlapping: "ab*ba" needs at least four
      // characters, so "aba" is no match although it begins with "ab" and ends with "ba".
      if (item.is_regular_file() && name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) &&
          name.ends_with(suffix)) {
        matches.push_back(item.path());
      }
    }
    // Directory order is unspecified. Sorting makes the order of containers and entries the same
    // on each run.
    std::sort(matches.begin(), matches.end());
    for (const auto& match : matches) Read(match, place);
  }

  Manifest& manifest;
  std::set<std::filesystem::path> reading;
};

}  // namespace

Manifest LoadManifest(const std::filesystem::path& file) {
  Manifest manifest;
  // Must be set before Read, which already asks DisplayName for the first file's name.
  manifest.root = std::filesystem::absolute(file).parent_path();
  ManifestReader reader(manifest);
  reader.Read(file, ManifestPlace{file.string(), 0});
  return manifest;
}

}  // namespace vorn_tools
