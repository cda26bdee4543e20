/*
 * Wraps the extractor's worker with a percentage and a marker file that outlives the process.
 * DecompressFile measures the archive, writes the marker and starts the worker; repeated
 * GetProgressResult calls then report progress, and the first one to see success joins the worker
 * and removes the marker.
 */
#include "app/services/DecompressZIP.h"

#include <fstream>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

constexpr const char* kDefaultPackagePassword = "pxmpxm2407";

}  // namespace

std::string DecompressZIP::PackagePassword() {
  return engine::Settings::GetString(kPasswordSetting, kDefaultPackagePassword);
}

// The error_code overload does not throw; a folder that cannot be examined counts as not pending.
bool DecompressZIP::IsExtractionPending(const std::filesystem::path& destination) {
  std::error_code error;
  return std::filesystem::exists(destination / kPendingMarker, error);
}

void DecompressZIP::DecompressFile(const std::filesystem::path& archive,
                                   const std::filesystem::path& destination, const std::string& password) {
  if (started_) {
    engine::Log::Error("DecompressZIP extracts one archive per object; make a new one for " +
                       archive.filename().string());
    return;
  }
  started_ = true;
  destination_ = destination;
  sum = static_cast<double>(engine::ZipExtractor::TotalUncompressedSize(archive));
  std::error_code error;
  std::filesystem::create_directories(destination, error);
  // Written before the worker starts, so an extraction cut off at any point leaves it behind.
  std::ofstream marker(destination / kPendingMarker, std::ios::trunc);
  if (!marker) engine::Log::Warning("cannot mark " + destination.string() + " as being extracted");
  marker.close();
  if (!threadDF.Start(archive, destination, password)) {
    engine::Log::Error("the extraction of " + archive.filename().string() + " could not start");
  }
}

float DecompressZIP::GetProgressResult(int& result) {
  result = static_cast<int>(threadDF.Result());
  const bool done = result == static_cast<int>(engine::ZipResult::kSuccess);
  // finished_ limits the join and the removal to the first successful poll; a failure code skips
  // both, so the marker stays.
  if (done && !finished_) {
    finished_ = true;
    threadDF.Join();
    std::error_code error;
    std::filesystem::remove(destination_ / kPendingMarker, error);
  }
  // An unreadable archive has no size; report 0 rather than a percentage that is not a number.
  if (sum <= 0) return done ? 100.0f : 0.0f;
  // For example, 13500 of 54000 bytes gives 25.
  return static_cast<float>(static_cast<double>(threadDF.BytesDone()) / sum * 100.0);
}
