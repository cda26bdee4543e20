#pragma once

// Where the tests find their inputs: the source tree (fixtures, our school's sources, the
// shipped scripts), the build tree and the school the build made. The build names them;
// DF_SOURCE_DIR, DF_BUILD_DIR and DF_SCHOOL_OUT in the environment point a test program at others.

#include <filesystem>
#include <string>
#include <string_view>

namespace testtree {

std::filesystem::path SourceDir();

/// A file or folder under tests/fixtures.
std::filesystem::path Fixture(std::string_view relative);

/// The school the build made (content/): StreamingAssets/, Resources/, bound/.
std::filesystem::path SchoolOut();

/// The build tree these tests belong to: the libraries and programs it made.
std::filesystem::path BuildDir();

/// The name the build gave the bound copy of our school.
std::string BoundSchoolName();

}  // namespace testtree
