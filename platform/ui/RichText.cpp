/*
 * Splits marked-up text into the text to show and the coloured runs over it, in one pass from left
 * to right. Parse asks ReadTag at each '<': a known tag is skipped, and anything else is copied
 * byte by byte. A stack of open colours decides the colour of the current run, and run offsets
 * count bytes of the display text, not of the source.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace engine {
namespace {

// None marks a '<' that is ordinary text.
enum class TagKind { None, ColorOpen, ColorClose, Style };

struct Tag {
  TagKind kind = TagKind::None;
  std::size_t length = 0;
  Color color;
};

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

/// Reads the tag starting at text[0] == '<'.
Tag ReadTag(std::string_view text, std::size_t open_colors) {
  // The first '>' ends the tag. In "1 < 2 > 0" the body is " 2 ", which matches nothing, so the
  // '<' stays as text.
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return {};
  const std::string_view body = text.substr(1, close - 1);
  const std::size_t length = close + 1;
  if (body == "b" || body == "/b" || body == "i" || body == "/i") return {TagKind::Style, length, {}};
  if (body == "/color") return open_colors > 0 ? Tag{TagKind::ColorClose, length, {}} : Tag{};
  constexpr std::string_view kColorPrefix = "color=";
  if (body.substr(0, kColorPrefix.size()) == kColorPrefix) {
    const std::optional<Color> color = Color::ParseHtml(Unquote(body.substr(kColorPrefix.size())));
    if (color) return {TagKind::ColorOpen, length, *color};
  }
  return {};
}

}  // namespace

RichText::Parsed RichText::Parse(std::string_view text) {
  Parsed parsed;
  parsed.display.reserve(text.size());
  std::vector<Color> open;
  // Starts a run at the current end of the display text for the innermost colour.
  auto begin_run = [&] {
    if (!open.empty()) parsed.runs.push_back({parsed.display.size(), parsed.display.size(), open.back()});
  };
  // While a colour is open, the last run belongs to it, so back() exists and is the run to close.
  auto end_run = [&] {
    if (!open.empty()) parsed.runs.back().end = parsed.display.size();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const Tag tag = ReadTag(text.substr(i), open.size());
      if (tag.kind != TagKind::None) {
        if (tag.kind == TagKind::ColorOpen) {
          end_run();
          open.push_back(tag.color);
          begin_run();
        } else if (tag.kind == TagKind::ColorClose) {
          // The run must end before the pop: with the last colour gone, end_run would do nothing
          // and leave the run empty.
          end_run();
          open.pop_back();
          begin_run();
        }
        i += tag.length;
        continue;
      }
    }
    parsed.display.push_back(text[i]);
    ++i;
  }
  end_run();
  // Adjacent tags leave runs of zero length, as between two opening tags in a row.
  std::erase_if(parsed.runs, [](const ColorRun& run) { return run.begin == run.end; });
  return parsed;
}

std::string RichText::Strip(std::string_view text) {
  return Parse(text).display;
}

}  // namespace engine
