#include "sample_checks/figure_colour_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "sample_world/figure_kit.h"
#include "sample_world/manifest_values.h"
#include "sample_world/sample_characters.h"
#include "sample_world/sample_content.h"

namespace vorn_tools {
namespace {

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Channels at most this far apart are a grey: multiplied in, they darken a
// colour without changing it.
constexpr int GreySpread = 16;
// Colours whose channels are all within this of each other read as one.
constexpr int SameColour = 24;

bool IsGrey(uint32_t colour) {
  const int r = Channel(colour, 16), g = Channel(colour, 8), b = Channel(colour, 0);
  return std::max({r, g, b}) - std::min({r, g, b}) <= GreySpread;
}

bool Alike(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > SameColour) return false;
  }
  return true;
}

std::string Hex(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", colour & 0xFFFFFF);
  return text;
}

// The first colour of the texture entry that is not a grey.
std::optional<uint32_t> TintOf(const ManifestEntry& texture) {
  for (const char* key : {"colour", "from", "to"}) {
    if (!texture.Has(key)) continue;
    const uint32_t colour = ParseManifestColour(texture, key, texture.Option(key, ""));
    if (!IsGrey(colour)) return colour;
  }
  return std::nullopt;
}

struct Entries {
  std::map<std::string, const ManifestEntry*> models, textures;
};

Entries CollectEntries(const SampleGameSources& sources) {
  Entries entries;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "model") entries.models.emplace(entry.name, &entry);
      if (entry.kind == "texture") entries.textures.emplace(entry.name, &entry);
    }
  }
  return entries;
}

bool HasFace(const ManifestEntry& model) {
  return model.Option("part", "whole") == "whole" && IsFacedFigure(model.Option("figure", ""));
}

// What is wrong with the face and hair of the model drawn with the texture;
// empty when they are the person's own. A texture the manifest lacks is the
// cross-reference check's to name.
std::string FaultOf(const Entries& entries, const ManifestEntry& model, const std::string& textureName) {
  const auto found = entries.textures.find(textureName);
  const ManifestEntry* texture = found == entries.textures.end() ? nullptr : found->second;
  const bool palette = DrawsFromPalette(model);
  if (palette) {
    if (texture == nullptr) return "";
    if (texture->Option("fill", "") != "figure") {
      return "the texture " + textureName + " is no colour set (fill=figure): face, hair and clothes in one colour";
    }
  } else if (texture != nullptr) {
    if (const std::optional<uint32_t> tint = TintOf(*texture)) {
      return "the texture " + textureName + " (" + Hex(*tint) + ") paints face, hair and clothes in one colour";
    }
  }
  // A palette figure wears its texture's colour set, any other its entry's colours.
  const FigureColours colours = FigureColoursOf(palette ? *texture : model);
  if (Alike(colours.skin, colours.main)) {
    return "its skin " + Hex(colours.skin) + " is its clothes' colour " + Hex(colours.main);
  }
  if (Alike(colours.hair, colours.main)) {
    return "its hair " + Hex(colours.hair) + " is its clothes' colour " + Hex(colours.main);
  }
  return "";
}

void CheckModel(const Entries& entries, const ManifestEntry& model, std::vector<std::string>& problems) {
  const std::string fault = FaultOf(entries, model, model.Option("texture", ""));
  if (fault.empty()) return;
  problems.push_back(model.name + ": " + fault + "; a person needs a face and hair of their own (" +
                     Describe(model.place) + ")");
}

void CheckRecords(const Entries& entries, const SampleTable& table, std::vector<std::string>& problems) {
  const std::optional<size_t> meshColumn = FindColumn(table.source, "Mesh");
  if (!meshColumn) return;
  const std::optional<size_t> textureColumn = FindColumn(table.source, "Texture");
  const std::optional<size_t> idColumn = FindColumn(table.source, "Id");
  const std::optional<size_t> nameColumn = FindColumn(table.source, "Name");
  const auto cell = [](const TableRow& row, std::optional<size_t> column) {
    return column && !row.cells[*column].empty() ? row.cells[*column][0] : std::string();
  };
  for (const TableRow& row : table.source.rows) {
    const auto model = entries.models.find(cell(row, meshColumn));
    if (model == entries.models.end() || !HasFace(*model->second)) continue;
    const std::string texture = cell(row, textureColumn);
    if (texture.empty()) continue;  // drawn with the model's own texture, checked with the model
    const std::string fault = FaultOf(entries, *model->second, texture);
    if (fault.empty()) continue;
    problems.push_back(table.source.tableName + " record " + cell(row, idColumn) + " (" + cell(row, nameColumn) +
                       "): draws the person " + model->first + " so that " + fault +
                       "; give the person a face and hair of their own (" + Describe(row.place) + ")");
  }
}

}  // namespace

void CheckFigureColours(const SampleGameSources& sources, std::vector<std::string>& problems) {
  const Entries entries = CollectEntries(sources);
  for (const auto& [name, model] : entries.models) {
    if (HasFace(*model)) CheckModel(entries, *model, problems);
  }
  for (const SampleTable& table : sources.tables) CheckRecords(entries, table, problems);
}

}  // namespace vorn_tools
