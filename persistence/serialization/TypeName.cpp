#include "persistence/serialization/TypeName.h"

namespace {

constexpr int kMaxNesting = 16;

class TypeNameParser {
 public:
  explicit TypeNameParser(std::string_view text) : text_(text) {}

  std::optional<TypeName> ParseWhole() {
    auto name = ParseName(0);
    if (!name || pos_ != text_.size()) return std::nullopt;
    return name;
  }

 private:
  // name := definition [ "[" arg { "," arg } "]" ] { "[" ","* "]" }
  std::optional<TypeName> ParseName(int depth) {
    if (depth > kMaxNesting) return std::nullopt;
    TypeName name;
    while (pos_ < text_.size() && text_[pos_] != '[' && text_[pos_] != ']' && text_[pos_] != ',') {
      name.definition += text_[pos_++];
    }
    if (name.definition.empty()) return std::nullopt;
    if (Peek("[[")) {
      ++pos_;
      for (;;) {
        auto argument = ParseArgument(depth + 1);
        if (!argument) return std::nullopt;
        name.arguments.push_back(argument->Canonical());
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        if (pos_ < text_.size() && text_[pos_] == ']') {
          ++pos_;
          break;
        }
        return std::nullopt;
      }
    }
    while (pos_ < text_.size() && text_[pos_] == '[') {
      std::size_t end = pos_ + 1;
      while (end < text_.size() && text_[end] == ',') ++end;
      if (end >= text_.size() || text_[end] != ']') return std::nullopt;
      name.array_suffix.append(text_.substr(pos_, end - pos_ + 1));
      pos_ = end + 1;
    }
    return name;
  }

  // arg := "[" name [ "," assembly ] "]"; the assembly text never holds brackets.
  std::optional<TypeName> ParseArgument(int depth) {
    if (pos_ >= text_.size() || text_[pos_] != '[') return std::nullopt;
    ++pos_;
    auto name = ParseName(depth);
    if (!name) return std::nullopt;
    if (pos_ < text_.size() && text_[pos_] == ',') {
      while (pos_ < text_.size() && text_[pos_] != ']') {
        if (text_[pos_] == '[') return std::nullopt;
        ++pos_;
      }
    }
    if (pos_ >= text_.size() || text_[pos_] != ']') return std::nullopt;
    ++pos_;
    return name;
  }

  bool Peek(std::string_view what) const { return text_.substr(pos_, what.size()) == what; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string TypeName::Canonical() const {
  std::string out = definition;
  if (!arguments.empty()) {
    out += '[';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      if (i > 0) out += ',';
      out += '[';
      out += arguments[i];
      out += ']';
    }
    out += ']';
  }
  out += array_suffix;
  return out;
}

std::optional<TypeName> TypeName::Parse(std::string_view stored) {
  return TypeNameParser(stored).ParseWhole();
}

std::optional<std::string> TypeName::CanonicalOf(std::string_view stored) {
  // Plain names (the common case) are their own canonical form.
  if (stored.find_first_of("[],") == std::string_view::npos) {
    if (stored.empty()) return std::nullopt;
    return std::string(stored);
  }
  auto parsed = Parse(stored);
  if (!parsed) return std::nullopt;
  return parsed->Canonical();
}
