/*
 * Writes bytes to a temporary file beside the target, flushes it, renames it over the target and
 * then flushes the folder. A failure before the rename completes removes the temporary file and is
 * returned as text.
 */
#include "platform/files/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that accepts nothing counts as a failure, so the loop cannot spin.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reports nothing on failure, since the rename has already happened by then.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  // One fixed name: a write cut short by a kill is simply overwritten by the next one.
  const std::filesystem::path temporary = path.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return systemError("cannot create " + temporary.string());
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Built before close, which may change errno; the message at the rename is likewise built before
  // unlink.
  const std::string failure = written ? "" : systemError("cannot write " + temporary.string());
  ::close(fd);
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) {
    syncFolder(path.parent_path());
    return {};
  }
  std::string why = written ? systemError("cannot replace " + path.string()) : failure;
  ::unlink(temporary.c_str());
  return why;
}

}  // namespace engine
