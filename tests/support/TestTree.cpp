/*
 * Resolves the paths and the name the tests need, each from an environment variable first and then
 * from a macro of the same name compiled in by the build. A macro the build leaves undefined
 * becomes a null pointer, and the lookup throws only when a test asks for that value. Nothing is
 * cached or checked for existence.
 */
#include "tests/support/TestTree.h"

#include <cstdlib>
#include <stdexcept>

namespace testtree {

namespace {

#ifdef DF_SOURCE_DIR
constexpr const char* kBuiltSourceDir = DF_SOURCE_DIR;
#else
constexpr const char* kBuiltSourceDir = nullptr;
#endif
#ifdef DF_BUILD_DIR
constexpr const char* kBuiltBuildDir = DF_BUILD_DIR;
#else
constexpr const char* kBuiltBuildDir = nullptr;
#endif
#ifdef DF_SCHOOL_OUT
constexpr const char* kBuiltSchoolOut = DF_SCHOOL_OUT;
#else
constexpr const char* kBuiltSchoolOut = nullptr;
#endif
#ifdef DF_BOUND_SCHOOL_NAME
constexpr const char* kBuiltBoundSchoolName = DF_BOUND_SCHOOL_NAME;
#else
constexpr const char* kBuiltBoundSchoolName = nullptr;
#endif

std::string FromEnvironmentOrBuild(const char* variable, const char* built) {
  // A variable that is set but empty counts as unset, so the built-in value applies.
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  if (built != nullptr) return built;
  throw std::runtime_error(std::string(variable) + " is not set and this build names none");
}

}  // namespace

std::filesystem::path SourceDir() {
  return FromEnvironmentOrBuild("DF_SOURCE_DIR", kBuiltSourceDir);
}

std::filesystem::path Fixture(std::string_view relative) {
  return SourceDir() / "tests" / "fixtures" / std::filesystem::path(relative);
}

std::filesystem::path BuildDir() {
  return FromEnvironmentOrBuild("DF_BUILD_DIR", kBuiltBuildDir);
}

std::filesystem::path SchoolOut() {
  return FromEnvironmentOrBuild("DF_SCHOOL_OUT", kBuiltSchoolOut);
}

std::string BoundSchoolName() {
  return FromEnvironmentOrBuild("DF_BOUND_SCHOOL_NAME", kBuiltBoundSchoolName);
}

}  // namespace testtree
