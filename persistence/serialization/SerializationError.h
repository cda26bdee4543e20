#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// Failure of one object-stream read or write. Thrown inside a read (by the stream parser, the
/// typed reader, surrogates and self-reading records) and caught by the entry points of
/// `BinarySerializer`, which turn it into a result; it never crosses them.
class SerializationError : public std::runtime_error {
 public:
  /// `location` places a malformed stream ("at byte 120").
  explicit SerializationError(const std::string& message, std::string location = {})
      : std::runtime_error(message), location_(std::move(location)) {}

  /// Adds the member, element ("[3]") or type the failure happened inside, outermost last.
  void PrependPath(std::string_view segment) {
    if (path_.empty()) {
      path_ = segment;
    } else if (path_.front() == '[') {
      path_ = std::string(segment) + path_;
    } else {
      path_ = std::string(segment) + "." + path_;
    }
  }

  [[nodiscard]] const std::string& Path() const { return path_; }
  /// Where the failure happened: "at Plintor.Root.items[2].x", the byte location, or both.
  [[nodiscard]] std::string Trace() const {
    std::string trace;
    if (!path_.empty()) trace = "at " + path_;
    if (!location_.empty()) trace += (trace.empty() ? "" : " ") + location_;
    return trace;
  }

 private:
  std::string location_;
  std::string path_;
};
