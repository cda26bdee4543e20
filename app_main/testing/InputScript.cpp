/*
 * Turns the text of an input script into a list of lines and back. Load reads a file and hands it
 * to Parse, which cuts it into lines, drops comments and sends each line by its first word to
 * ParseWait or ParseAction. These fill one ScriptLine or give a reason, which gains the line
 * number in Parse and the path in Load. The first bad line ends the parse with no script. Write
 * uses the same words and quoting, so a change to the syntax has to be made on both sides.
 */
#include "app_main/testing/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace scripttest {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return goes too, so a script with Windows line ends parses the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

/// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  // Without a blank the search gives npos: substr then takes the whole text as the word, and rest
  // becomes empty.
  const std::size_t end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

bool ParseDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number has to use up the whole text, so "1.5x" is refused. from_chars also reads "inf" and
  // "nan", which isfinite turns away.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseCoordinate(std::string_view text, float& out) {
  double value = 0.0;
  // Generous bounds: a drag may leave the screen, but not by a window's worth of pixels.
  if (!ParseDouble(text, value) || value < -10000.0 || value > 10000.0) return false;
  out = static_cast<float>(value);
  return true;
}

std::string FormatNumber(double value, const char* format) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// ParseAction and Parse compare against these same words, so a word changed here alone would make
// Write's output unreadable to Parse. ParseWait also uses them in its error texts.
std::string_view KindWord(ScriptLine::Kind kind) {
  switch (kind) {
    case ScriptLine::Kind::Down:
      return "down";
    case ScriptLine::Kind::Move:
      return "move";
    case ScriptLine::Kind::Up:
      return "up";
    case ScriptLine::Kind::Host:
      return "host";
    case ScriptLine::Kind::End:
      return "end";
    case ScriptLine::Kind::Wait:
      return "wait";
    case ScriptLine::Kind::Key:
      return "key";
    case ScriptLine::Kind::Gone:
      return "gone";
    case ScriptLine::Kind::Type:
      return "type";
  }
  return "?";
}

bool ParseKey(std::string_view rest, ScriptLine& line, std::string& why) {
  line.kind = ScriptLine::Kind::Key;
  const std::string_view name = NextWord(rest);
  const std::string_view state = NextWord(rest);
  if (!InputScript::KeyNamed(name) || (state != "down" && state != "up") || !Trim(rest).empty()) {
    why = "expected a key name and down or up";
    return false;
  }
  // The name is kept as text, already known to KeyNamed, so Write can put it back as it was read.
  line.text = std::string(name);
  line.key_down = state == "down";
  return true;
}

/// A quoted text of a type line: not empty, without a quote inside.
bool ParseType(std::string_view rest, ScriptLine& line, std::string& why) {
  line.kind = ScriptLine::Kind::Type;
  rest = Trim(rest);
  // Three characters are the least that fits: two quotes around one character. The first test also
  // keeps front and back from being called on empty text.
  if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"' ||
      rest.substr(1, rest.size() - 2).find('"') != std::string_view::npos) {
    why = "type needs a non-empty quoted text";
    return false;
  }
  line.text = std::string(rest.substr(1, rest.size() - 2));
  return true;
}

/// Parses one action line after its "t=" time; false with why on error.
bool ParseAction(std::string_view rest, ScriptLine& line, std::string& why) {
  std::string_view word = NextWord(rest);
  int pointer = 0;
  // The pointer id is joined to the action word: "down#1" gives pointer 1 and the word "down".
  // Without a '#' the pointer is 0, and a '#' with no digits after it is an error.
  if (const std::size_t hash = word.find('#'); hash != std::string_view::npos) {
    const std::string_view id = word.substr(hash + 1);
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), pointer);
    if (error != std::errc() || end != id.data() + id.size() || pointer < 0 ||
        pointer >= InputScript::kMaxPointers) {
      why = "bad pointer id";
      return false;
    }
    word = word.substr(0, hash);
  }
  line.pointer = pointer;
  if (word == "key") return ParseKey(rest, line, why);
  if (word == "type") return ParseType(rest, line, why);
  if (word == "host") {
    line.kind = ScriptLine::Kind::Host;
    line.text = std::string(Trim(rest));
    if (line.text.empty()) why = "host without a message";
    return !line.text.empty();
  }
  if (word == "end") {
    line.kind = ScriptLine::Kind::End;
    if (!Trim(rest).empty()) why = "end takes nothing";
    return Trim(rest).empty();
  }
  if (word == "down") {
    line.kind = ScriptLine::Kind::Down;
  } else if (word == "move") {
    line.kind = ScriptLine::Kind::Move;
  } else if (word == "up") {
    line.kind = ScriptLine::Kind::Up;
  } else {
    why = "unknown action \"" + std::string(word) + "\"";
    return false;
  }
  const std::string_view x = NextWord(rest);
  const std::string_view y = NextWord(rest);
  // An up may leave out its position, and has_position records that for Write. An up with only one
  // coordinate goes on to the check below and fails there.
  if (line.kind == ScriptLine::Kind::Up && x.empty()) {
    line.has_position = false;
    return true;
  }
  if (!ParseCoordinate(x, line.x) || !ParseCoordinate(y, line.y) || !Trim(rest).empty()) {
    why = "expected two coordinates";
    return false;
  }
  return true;
}

// The caller sets line.kind first, since the error texts take their word from it. The text ends at
// the next quote, so it cannot hold one itself. Without a number after it, timeout_s keeps the
// value ScriptLine starts with.
bool ParseWait(std::string_view rest, ScriptLine& line, std::string& why) {
  const std::string word(KindWord(line.kind));
  rest = Trim(rest);
  if (rest.size() < 2 || rest.front() != '"') {
    why = word + " needs a quoted text";
    return false;
  }
  const std::size_t close = rest.find('"', 1);
  if (close == std::string_view::npos || close == 1) {
    why = word + " needs a non-empty quoted text";
    return false;
  }
  line.text = std::string(rest.substr(1, close - 1));
  rest = Trim(rest.substr(close + 1));
  if (!rest.empty() && (!ParseDouble(rest, line.timeout_s) || line.timeout_s <= 0.0 ||
                        line.timeout_s > InputScript::kMaxTimeS)) {
    why = "bad " + word + " timeout";
    return false;
  }
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "script larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  InputScript script;
  double last_time = 0.0;
  int number = 0;
  while (!text.empty()) {
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const std::size_t comment = raw.find('#'); comment != std::string_view::npos) {
      // A '#' right after an action word names a pointer; only " #" or a leading '#' comments.
      if (comment == 0 || raw[comment - 1] == ' ' || raw[comment - 1] == '\t') raw = raw.substr(0, comment);
    }
    std::string_view rest = Trim(raw);
    if (rest.empty()) continue;
    ScriptLine line;
    std::string why;
    bool ok = false;
    const std::string_view head = NextWord(rest);
    if (head == "mode") {
      // The mode has to come before any stored line and only once; blank lines and comments may
      // stand above it. It sets a flag and stores no line of its own.
      ok = script.lines.empty() && !script.desk && Trim(rest) == "desk";
      if (!ok) why = "\"mode desk\" is the only mode, on the first line";
      script.desk = ok;
      if (ok) continue;
    } else if (head == "wait" || head == "gone") {
      line.kind = head == "wait" ? ScriptLine::Kind::Wait : ScriptLine::Kind::Gone;
      ok = ParseWait(rest, line, why);
      // Times start again from zero after a wait or gone: "t=5", then a wait, then "t=0.5" is in
      // order. Between two of them times may repeat but not fall.
      if (ok) last_time = 0.0;
    } else if (head.starts_with("t=")) {
      if (!ParseDouble(head.substr(2), line.time_s) || line.time_s < 0.0 || line.time_s > kMaxTimeS) {
        why = "bad time";
      } else if (line.time_s < last_time) {
        why = "time goes back";
      } else {
        ok = ParseAction(rest, line, why);
        last_time = line.time_s;
      }
    } else {
      why = "expected \"t=\" or \"wait\"";
    }
    // Checked here, once the line has parsed, so that the reason of an earlier failure is not
    // overwritten.
    if (ok && script.desk && line.pointer != 0) {
      ok = false;
      why = "a desk script has one pointer, the mouse";
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.lines.push_back(std::move(line));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // One byte more than the limit is asked for, so a file that is too large fails Parse's size
  // check without being read whole. The text is then cut to the bytes that arrived.
  std::string text(kMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  auto script = Parse(text, error);
  if (!script) error = path + ": " + error;
  return script;
}

// Gives the coordinate as it would come back from a written script, using the one decimal that
// Write uses: 12.34 becomes 12.3. A value that ParseCoordinate refuses is returned unchanged.
float InputScript::AsWritten(float coordinate) {
  float read = 0.0f;
  return ParseCoordinate(FormatNumber(coordinate, "%.1f"), read) ? read : coordinate;
}

std::optional<engine::KeyCode> InputScript::KeyNamed(std::string_view name) {
  using engine::KeyCode;
  // Relies on the key codes of the letters, and below of the digits, following one another: 'C' is
  // A plus 2. Names are case-sensitive, so "c" is no key.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  const std::pair<std::string_view, KeyCode> named[] = {
      {"Space", KeyCode::Space},    {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow},
      {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}, {"Backspace", KeyCode::Backspace},
      {"Return", KeyCode::Return}};
  for (const auto& [word, key] : named) {
    if (word == name) return key;
  }
  return std::nullopt;
}

std::string InputScript::Write() const {
  std::ostringstream out;
  // Comes first because Parse refuses a mode after any stored line.
  if (desk) out << "mode desk\n";
  for (const ScriptLine& line : lines) {
    if (line.kind == ScriptLine::Kind::Wait || line.kind == ScriptLine::Kind::Gone) {
      // These lines carry no time. The timeout is written even when the script that was read left
      // it out.
      out << KindWord(line.kind) << " \"" << line.text << "\" " << FormatNumber(line.timeout_s, "%g") << '\n';
      continue;
    }
    // Times are rounded to the millisecond: 1.23456 is written as 1.235.
    out << "t=" << FormatNumber(line.time_s, "%.3f") << ' ' << KindWord(line.kind);
    if (line.pointer != 0) out << '#' << line.pointer;
    if (line.kind == ScriptLine::Kind::Host) out << ' ' << line.text;
    if (line.kind == ScriptLine::Kind::Key) out << ' ' << line.text << (line.key_down ? " down" : " up");
    if (line.kind == ScriptLine::Kind::Type) out << " \"" << line.text << '"';
    // An up without a position is written as the bare word, which ParseAction reads back the same
    // way.
    const bool positioned = line.kind == ScriptLine::Kind::Down || line.kind == ScriptLine::Kind::Move ||
                            (line.kind == ScriptLine::Kind::Up && line.has_position);
    if (positioned) out << ' ' << FormatNumber(line.x, "%.1f") << ' ' << FormatNumber(line.y, "%.1f");
    out << '\n';
  }
  return out.str();
}

}  // namespace scripttest
