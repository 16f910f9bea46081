// The rows of a list screen: the tag window of one window list and the icon
// and the line of another list name, at one index.
#pragma once

#include <cstddef>
#include <string>

#include "Interface/TInterfaceManager.h"

// Calls visit(tag, icon, line, row) for each row, top first, while all
// three lists have one.
template <class Visit>
void ForEachRow(TInterfaceManager& ui, const std::string& tagList, const std::string& rowList, Visit visit) {
  TWindowList& tags = *ui.GetWindowList(tagList);
  TWindowList& icons = *ui.GetWindowList(rowList);
  TTextList& lines = *ui.GetTextList(rowList);
  auto icon = icons.begin();
  auto line = lines.begin();
  size_t row = 0;
  for (auto tag = tags.begin(); tag != tags.end() && icon != icons.end() && line != lines.end();
       ++tag, ++icon, ++line, ++row) {
    visit(*tag, *icon, *line, row);
  }
}
