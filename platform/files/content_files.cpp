/*
 * Answers which content files exist and reads them. The constructor decides once whether an index
 * file supplies the paths; from then on lookups use either that sorted list or the folder as it
 * stands at the moment of the call. Reads first ask whether the path is known and then pass
 * through the checked reader.
 */
#include "platform/files/content_files.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

// The index of a big game fits easily; a runaway file does not get in.
constexpr std::size_t kMaxIndexBytes = 4u << 20;

// Refuses "." steps as well, so "./a.txt" does not become a second spelling of "a.txt".
bool plainPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  for (const std::filesystem::path& step : std::filesystem::path(std::string(path))) {
    if (step == ".." || step == "." || step.empty()) return false;
  }
  return true;
}

}  // namespace

ContentFiles::ContentFiles(std::filesystem::path root) : root_(std::move(root)) {
#if defined(__ANDROID__)
  // Inside the package there is nothing to ask but the index itself.
  const bool indexed = true;
#else
  std::error_code ec;
  const bool indexed = std::filesystem::exists(root_ / kIndexFile, ec);
#endif
  if (indexed) {
    // Set before the index is read: an index that cannot be read leaves an empty list and an
    // error, with no fallback to listing the folder.
    fromIndexFile_ = true;
    const FileRead index = readCheckedFile(root_, kIndexFile, kMaxIndexBytes);
    if (index.ok) {
      paths_ = parseIndex(index.bytes, indexError_);
    } else {
      indexError_ = index.error;
    }
  }
  std::sort(paths_.begin(), paths_.end());
  // unique drops only neighbouring duplicates, so it needs the sort above, as does the binary
  // search in contains.
  paths_.erase(std::unique(paths_.begin(), paths_.end()), paths_.end());
}

std::vector<std::string> ContentFiles::paths() const { return fromIndexFile_ ? paths_ : listFolder(root_); }

bool ContentFiles::contains(std::string_view relative) const {
  if (fromIndexFile_) return std::binary_search(paths_.begin(), paths_.end(), relative, std::less<>());
  if (!plainPath(relative)) return false;
  std::error_code ec;
  // Anything there counts; reading it is what refuses a FIFO or a device, with the reason.
  return relative != kIndexFile && std::filesystem::exists(root_ / std::string(relative), ec);
}

std::vector<std::string> ContentFiles::withSuffix(std::string_view suffix, std::string_view folder) const {
  std::vector<std::string> found;
  for (const std::string& path : paths()) {
    // A plain text prefix: "ui" also matches "uikit/a.png", while "ui/" does not.
    const bool inFolder = folder.empty() || path.rfind(folder, 0) == 0;
    // The size test comes first because the subtraction would wrap around for a path shorter than
    // the suffix.
    const bool suffixed =
        path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (inFolder && suffixed) found.push_back(path);
  }
  return found;
}

FileRead ContentFiles::read(std::string_view relative, std::size_t maxBytes) const {
  if (!contains(relative)) {
    FileRead missing;
    missing.error = (root_ / std::string(relative)).string() + " is not in the content index";
    return missing;
  }
  return readCheckedFile(root_, relative, maxBytes);
}

std::vector<std::string> ContentFiles::parseIndex(std::string_view text, std::string& error) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Steps over the line break; for a last line without one, start becomes size + 1 and ends the
    // loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (plainPath(line)) {
      paths.emplace_back(line);
    } else {
      // The heading goes in only while the text is empty; later entries are joined with commas.
      error.append(error.empty() ? "index entries dropped (not plain paths inside the folder): " : ", ");
      error.append("'").append(line).append("'");
    }
  }
  return paths;
}

std::vector<std::string> ContentFiles::listFolder(const std::filesystem::path& root) {
  std::vector<std::string> paths;
  std::error_code ec;
  // An error while walking ends the loop, and the paths gathered so far are returned.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string relative = std::filesystem::relative(it->path(), root, ec).generic_string();
    if (!ec && relative != kIndexFile) paths.push_back(relative);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace engine
