#pragma once

// Access to the stream fixtures (tests/fixtures/nrbf) and the C# tools for the C++ tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestTree.h"

namespace fixture {

inline std::filesystem::path FixturePath(const std::string& name) {
  return testtree::Fixture("nrbf") / name;
}

/// The whole text of a fixture; empty when it cannot be read.
inline std::string FixtureText(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fixture
