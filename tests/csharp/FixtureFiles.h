#pragma once

// Access to the stream fixtures (tests/fixtures/nrbf) and the C# tools for the C++ tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fixture {

inline std::filesystem::path SourceDir() {
#ifdef DF_SOURCE_DIR
  return DF_SOURCE_DIR;
#else
  const char* dir = std::getenv("DF_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
#endif
}

inline std::filesystem::path FixturePath(const std::string& name) {
  return SourceDir() / "tests" / "fixtures" / "nrbf" / name;
}

/// The whole text of a fixture; empty when it cannot be read.
inline std::string FixtureText(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fixture
