// People are told apart by their own colours, with a face and hair of their
// own. A figure with a head (person, woman, scholar, informant) is drawn
// either in the colours of its model entry, which the texture it is drawn
// with multiplies (a tinted texture paints face, hair and clothes in one
// colour), or, as a palette figure (palette=yes), from the cells of that
// texture, which is then a person's colour set (fill=figure). The check
// refuses
//   - a model entry whose skin or hair is its clothes' colour, or whose own
//     texture does that to it;
//   - a record (any table with a Mesh column and, where it has one, a
//     Texture column that replaces the model's) that draws such a figure
//     with a texture that does.
// A texture is tinted when a colour its entry gives (colour=, from=, to=)
// is not a grey.
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

void CheckFigureColours(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
