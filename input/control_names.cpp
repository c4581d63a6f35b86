/*
 * Turns a control path into text for the player by dropping the device part and putting spaces
 * into the camel-case name after the first slash.
 */
#include "input/control_names.h"

#include <cctype>

namespace {

// "upArrow" -> "Up Arrow", "d" -> "D".
std::string words(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) out += ' ';
    out += i == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return out;
}

}  // namespace

// A path without a slash is returned unchanged, so an empty path gives an empty name.
std::string controlDisplayName(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return std::string(path);
  std::string_view control = path.substr(slash + 1);
  if (control.starts_with("button")) return words(control.substr(6)) + " Button";  // "South Button"
  if (control.starts_with("dpad")) return "D-pad " + words(control.substr(4));
  if (control == "ctrl") return "Ctrl";
  return words(control);
}
