#include "app/services/ServerChecksumFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

namespace {

struct Transfer {
  std::string bytes;
  const std::atomic<bool>* cancel = nullptr;
};

std::size_t KeepFirstBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::size_t room = ServerChecksumFetch::kMaxBytes - transfer.bytes.size();
  transfer.bytes.append(data, std::min(room, length));
  // One read is all the checksum needs; refusing the rest ends the transfer early.
  return transfer.bytes.size() >= ServerChecksumFetch::kMaxBytes ? 0 : length;
}

int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

}  // namespace

ServerChecksumFetch::ServerChecksumFetch(std::string url, std::filesystem::path output)
    : url_(std::move(url)), output_(std::move(output)) {
  // Global set-up is not safe to race with other threads; do it here, on the caller's thread.
  // It is never undone: the web pump may use the library for the rest of the process.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  worker_ = std::thread([this] { Run(); });
}

ServerChecksumFetch::~ServerChecksumFetch() {
  {
    std::lock_guard lock(mutex_);
    cancel_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::optional<std::string> ServerChecksumFetch::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

std::string ServerChecksumFetch::FailureReason() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void ServerChecksumFetch::Run() {
  {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return cancel_.load(); });
  }
  std::string failure = "cancelled";
  const std::optional<std::string> text = cancel_ ? std::nullopt : Fetch(failure);
  if (text) {
    // The cache is a copy for later runs; a folder that cannot take it leaves the reply as good.
    std::error_code ignored;
    std::filesystem::create_directories(output_.parent_path(), ignored);
    std::ofstream out(output_, std::ios::binary | std::ios::trunc);
    out << *text;
    out.close();
    cache_kept_ = static_cast<bool>(out);
  }
  {
    std::lock_guard lock(mutex_);
    result_ = text;
    if (!text) failure_ = std::move(failure);
  }
  finished_ = true;
}

std::optional<std::string> ServerChecksumFetch::Fetch(std::string& failure) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    failure = "no HTTP client";
    return std::nullopt;
  }
  Transfer transfer{.cancel = &cancel_};
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepFirstBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // A write refusal after the first 256 bytes is how a long reply ends here.
  const bool read_enough = code == CURLE_WRITE_ERROR && transfer.bytes.size() >= kMaxBytes;
  if (cancel_) return std::nullopt;
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    failure = "HTTP status " + std::to_string(status);
    return std::nullopt;
  }
  if (code != CURLE_OK && !read_enough) {
    failure = curl_easy_strerror(code);
    return std::nullopt;
  }
  return transfer.bytes;
}
