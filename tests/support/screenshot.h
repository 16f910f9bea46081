// A picture of the whole display kept as a test artefact: written into
// $VORN_TEST_ARTIFACTS (nothing is taken when the run keeps no artefacts).
#pragma once

#include <string>

namespace vorn_test {

// Takes the screen into <artefacts>/<name>; a failing capture fails the test.
void Screenshot(const std::string& name);

}  // namespace vorn_test
