// Extracting a school package of the shipped one's shape: 290 entries, about 36 MB that deflate
// to about 26 MB, every entry encrypted with AES-256 under a password, as the content builder
// writes it. The archive is generated once per run in the temporary folder; per_entry is the
// time of one entry.
// bench-links: platform_archive

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/archive/ZipExtractor.h"
#include "platform/archive/ZipLimits.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 290;
constexpr std::size_t kEntryBytes = 123 * 1024;
constexpr const char* kPassword = "bench-package-password";

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Like the package's recorded voices: 16-bit samples of a tone with noise, then a pause of
// silence, which deflate shrinks by about a quarter (the package holds 279 WAV files).
std::vector<std::uint8_t> EntryBytes(std::mt19937& random) {
  std::vector<std::uint8_t> bytes(kEntryBytes);
  std::uniform_int_distribution<int> noise(-600, 600);
  const std::size_t voiced = bytes.size() * 4 / 5;
  for (std::size_t i = 0; i + 1 < voiced; i += 2) {
    const double tone = 6000.0 * std::sin(static_cast<double>(i) * 0.01);
    const auto sample = static_cast<std::int16_t>(tone + noise(random));
    bytes[i] = static_cast<std::uint8_t>(sample & 0xFF);
    bytes[i + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
  }
  return bytes;
}

fs::path MakePackage(const fs::path& folder) {
  const fs::path path = folder / "package.zip";
  std::mt19937 random(38);
  std::vector<std::vector<std::uint8_t>> contents;
  contents.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) contents.push_back(EntryBytes(random));
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!zip) return {};
  for (int i = 0; i < kEntries; ++i) {
    zip_source_t* source = zip_source_buffer(zip.get(), contents[i].data(), contents[i].size(), 0);
    const std::string name = "folder" + std::to_string(i % 12) + "/entry" + std::to_string(i) + ".bin";
    const zip_int64_t index = source ? zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) return {};
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip.get(), at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(zip.get(), at, ZIP_EM_AES_256, kPassword) != 0)
      return {};
  }
  if (zip_close(zip.get()) != 0) return {};
  static_cast<void>(zip.release());
  return path;
}

void BM_PackageExtractAes(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("df-package-bench-" + std::to_string(::getpid()));
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path archive = MakePackage(folder);
  if (archive.empty()) {
    state.SkipWithError("cannot write the package");
    return;
  }
  const engine::ZipLimits limits;
  int round = 0;
  for (auto _ : state) {
    const fs::path destination = folder / ("out" + std::to_string(round++));
    engine::ZipExtractor::Progress progress;
    std::string reason;
    const engine::ZipResult result =
        engine::ZipExtractor::ExtractAll(archive, destination, kPassword, progress, limits, &reason);
    if (result != engine::ZipResult::kSuccess) {
      state.SkipWithError(("extraction failed: " + reason).c_str());
      break;
    }
    state.PauseTiming();
    fs::remove_all(destination, error);
    state.ResumeTiming();
  }
  state.counters["archive_MB"] = static_cast<double>(fs::file_size(archive, error)) / 1e6;
  state.counters["per_entry"] = benchmark::Counter(
      kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  fs::remove_all(folder, error);
}

}  // namespace

BENCHMARK(BM_PackageExtractAes)->Unit(benchmark::kMillisecond)->Iterations(5);
