/*
 * Turns one exam record into label texts and keeps its description for the detail button. Show
 * passes the raw date and seconds through FormatDate and FormatDuration and writes the results to
 * the labels. The description goes into decs, which the click listener added in Awake reads later.
 */
#include "hud/ResultView.h"

#include <array>
#include <cstdio>

#include "hud/SessionHooks.h"
#include "platform/core/CloneMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

/// Reads 1 to max_digits decimal digits at text[at...].
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t max_digits, int& out) {
  // Callers ask for at most seven digits, so value peaks at 9999999 and fits an int. Without a
  // digit at the position, out becomes 0, at stays put and the result is false.
  std::size_t digits = 0;
  int value = 0;
  while (at < text.size() && digits < max_digits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++digits;
  }
  out = value;
  return digits > 0;
}

bool Skip(std::string_view text, std::size_t& at, std::string_view any_of) {
  if (at >= text.size() || any_of.find(text[at]) == std::string_view::npos) return false;
  ++at;
  return true;
}

}  // namespace

ResultView::ResultView(const ResultView& other)
    : Behaviour(other),
      date(other.date),
      score(other.score),
      when(other.when),
      isPass(other.isPass),
      dec(other.dec),
      decs(other.decs) {}

// decs is plain text, so it needs no remapping.
void ResultView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(date);
  map.Remap(score);
  map.Remap(when);
  map.Remap(isPass);
  map.Remap(dec);
}

void ResultView::Awake() {
  // decs is read at the click, not when the listener is added, so the button opens the text of the
  // latest Show.
  if (dec) dec->OnClick().AddListener([this] { SessionHooks::Current().ShowDecPanel(decs); });
}

std::optional<std::string> ResultView::FormatDate(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The year needs exactly four digits: "22-5-9" stops at position 2 and fails. Month and day may
  // have one digit, and the two separators may differ.
  if (!ReadNumber(text, at, 4, year) || at != 4 || !Skip(text, at, "-/.") ||
      !ReadNumber(text, at, 2, month) || !Skip(text, at, "-/.") || !ReadNumber(text, at, 2, day)) {
    return std::nullopt;
  }
  // A date alone keeps the zero time: "2022/5/9" gives "2022年05月09日 00:00".
  if (at < text.size()) {
    if (!Skip(text, at, " T") || !ReadNumber(text, at, 2, hour) || !Skip(text, at, ":") ||
        !ReadNumber(text, at, 2, minute)) {
      return std::nullopt;
    }
    if (Skip(text, at, ":")) {
      if (!ReadNumber(text, at, 2, second)) return std::nullopt;
      // The fraction is only checked for form, then discarded. An eighth digit stays unread and
      // fails the end-of-text test below.
      if (Skip(text, at, ".")) {
        int fraction = 0;
        if (!ReadNumber(text, at, 7, fraction)) return std::nullopt;
      }
    }
    if (at != text.size()) return std::nullopt;
  }
  static constexpr std::array<int, 12> kDaysInMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month range is tested before the table lookup, because month - 1 is the index.
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > kDaysInMonth[static_cast<std::size_t>(month - 1)] || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table allows 29 days in February, so common years are refused here: 1900-02-29 fails,
  // 2000-02-29 passes.
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04d年%02d月%02d日 %02d:%02d", year, month, day, hour, minute);
  return std::string(buffer.data());
}

std::string ResultView::FormatDuration(int when_s) {
  // Floor division keeps the seconds in 0..59 for any input.
  int minutes = when_s / 60;
  // 125 gives "02:05". For -5 the remainder is -5, which becomes 55 with one minute borrowed:
  // "-1:55".
  int seconds = when_s % 60;
  if (seconds < 0) {
    seconds += 60;
    --minutes;
  }
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%02d:%02d", minutes, seconds);
  return std::string(buffer.data());
}

void ResultView::Show(const std::string& date_text, int points, int when_s, std::string descriptions) {
  if (date) date->SetText(FormatDate(date_text).value_or(date_text));
  if (score) score->SetText(std::to_string(points));
  if (when) when->SetText(FormatDuration(when_s));
  if (isPass) isPass->SetText(points >= kPassScore ? "通过" : "不通过");
  decs = std::move(descriptions);
}
