// What the layer tells the user when it stands in for something the system
// lacks (a sound output that does not open, played to silence). Each notice
// goes to stderr as "platform: <text>" and to the program's own log once the
// program hands the layer a sink for it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Says the text (once a process: the same text again says nothing).
void Notice(const std::string& text);

// Receives each notice's line ("platform: <text>"); null: none. The sink set
// first receives the notices said before it, in order. It is called without
// the layer's locks held, possibly on any thread.
using NoticeSink = void (*)(const std::string& line);
void SetNoticeSink(NoticeSink sink);

// The lines said so far, in order.
std::vector<std::string> NoticesGiven();

}  // namespace platform
