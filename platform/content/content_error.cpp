/*
 * Formats and logs content errors, and turns a chain of stack-held path steps into a JSON pointer.
 */
#include "platform/content/content_error.h"

#include "platform/core/log.h"

namespace engine {

std::string ContentError::describe() const { return "Content error in " + file + " at " + path + ": " + message; }

void ContentErrors::report(std::string_view file, std::string path, std::string message) {
  errors_.push_back({std::string(file), std::move(path), std::move(message)});
  Log::error(errors_.back().describe());
}

std::string JsonPath::str() const {
  std::vector<const JsonPath*> chain;
  // Climbs from the last step to the root, which has no parent and adds no text;
  // key("objects").index(0) gives "/objects/0".
  for (const JsonPath* p = this; p && p->parent_; p = p->parent_) chain.push_back(p);
  if (chain.empty()) return "/";
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += '/';
    if ((*it)->indexPlusOne_ > 0) {
      out += std::to_string((*it)->indexPlusOne_ - 1);
      continue;
    }
    for (char c : (*it)->name_) {
      // JSON pointers reserve both characters: "a/b" becomes "a~1b".
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
  }
  return out;
}

}  // namespace engine
