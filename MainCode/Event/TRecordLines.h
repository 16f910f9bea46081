// The line rule of a map event record's two texts: the whole text and each
// line lose their surrounding blanks (spaces and tabs; a text of blanks alone
// stays as it is), and lines end at CR LF only, so a lone LF joins the next.
#pragma once

#include <string>
#include <vector>

std::string TrimBlanks(const std::string& text);
// The trimmed lines in order, empty ones included.
std::vector<std::string> SplitRecordLines(const std::string& text);
