// Cut a field of several values joined by a separator ("1:20:3") into its
// values, one call a value, from the front of a working copy:
//
//   std::string field = record.condition, token;
//   while (SplitToken(token, field, ":")) Use(token);
//
// The separator is matched as a whole string, byte by byte (Shift_JIS text is
// compared as bytes). A field that begins with the separator gives an empty
// token first; one that ends with it gives no empty last token. An empty
// separator takes the whole source as the token.
#pragma once

#include <string>

// Takes the text before the first separator into `token` (replacing it) and
// leaves what follows the separator in `source` (empty when there is none).
// False, token and source untouched, when the source is empty.
bool SplitToken(std::string& token, std::string& source, const std::string& separator);

// The same cut; answers a copy of the token, or "" (token untouched) when the
// source is empty.
std::string PopToken(std::string& token, std::string& source, const std::string& separator);
