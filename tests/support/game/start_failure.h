// The start's answer to a table missing from the sample game's main archive.
#pragma once

namespace vorn_test {

// Takes the table out of a fresh copy's main archive and expects the start to
// fail, the log to name the table and the first message box to say that the
// initialisation failed (each expectation labelled with the table).
void ExpectStartStoppedNaming(const char* table);

}  // namespace vorn_test
