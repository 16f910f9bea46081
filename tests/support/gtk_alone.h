// GTK as the tests start it: without the session's accessibility bus and
// settings service. With a session bus, a first GTK start asks it for both,
// which starts the accessibility bus launcher, a bus of its own and its
// registry (and the settings service): a start on a machine booted fresh
// waits for them, and they outlive the test. Neither is what a test checks.
#pragma once

namespace vorn_test {

inline constexpr const char* GtkAloneSettings[][2] = {{"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}};

}  // namespace vorn_test
