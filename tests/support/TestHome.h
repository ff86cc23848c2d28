#pragma once

#include <string>

namespace korvane::test {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR at a fresh
// temporary folder that is removed when the process ends. Called by the test mains before any test.
void IsolateHome();

// The temporary home made by IsolateHome().
const std::string &TestHomePath();

// The source tree and the build tree (for fixtures and built programs).
std::string SourceDir();
std::string BinaryDir();

} // namespace korvane::test
