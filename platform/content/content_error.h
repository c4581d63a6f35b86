// Errors found in content files: which file, where inside it (a JSON pointer) and what was expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentError {
  std::string file;     // path relative to the content folder
  std::string path;     // JSON pointer inside the file ("/objects/0/components/1/fields/delay")
  std::string message;  // what was expected, and what was found

  // "Content error in <file> at <path>: <message>"
  std::string describe() const;
};

// Collects errors and writes each one to the engine log as it is found.
class ContentErrors {
 public:
  void report(std::string_view file, std::string path, std::string message);
  const std::vector<ContentError>& all() const { return errors_; }
  int count() const { return static_cast<int>(errors_.size()); }

 private:
  std::vector<ContentError> errors_;
};

// A position inside a JSON document, built on the stack while a document is walked; it becomes a
// string only when an error is reported.
class JsonPath {
 public:
  JsonPath() = default;
  JsonPath key(std::string_view name) const { return JsonPath(this, name, 0); }
  JsonPath index(std::size_t i) const { return JsonPath(this, {}, i + 1); }
  // The JSON pointer ("" for the whole document is shown as "/").
  std::string str() const;

 private:
  JsonPath(const JsonPath* parent, std::string_view name, std::size_t indexPlusOne)
      : parent_(parent), name_(name), indexPlusOne_(indexPlusOne) {}
  const JsonPath* parent_ = nullptr;
  std::string_view name_;
  std::size_t indexPlusOne_ = 0;  // 0: a key
};

}  // namespace engine
