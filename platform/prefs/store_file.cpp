#include "platform/prefs/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace engine {
namespace {

std::string describe(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads the first bytes without blocking; the descriptor is checked again, in case the path was
// swapped for something else after it was looked at.
bool hasSqliteHeader(const std::string& path) {
  static constexpr char kHeader[16] = "SQLite format 3";  // with its closing NUL: 16 bytes
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  char bytes[sizeof kHeader] = {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes) &&
                  std::memcmp(bytes, kHeader, sizeof kHeader) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

StoreFile inspectStoreFile(const std::string& path) {
  StoreFile file;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return file;  // Missing
  if (S_ISLNK(st.st_mode)) {
    file.isLink = true;
    if (::stat(path.c_str(), &st) != 0) {
      // Creating the store would create the link's target, somewhere the player did not choose.
      file.kind = StoreFile::Kind::Other;
      file.description = "a symbolic link that leads nowhere";
      return file;
    }
  }
  if (!S_ISREG(st.st_mode)) {
    file.kind = StoreFile::Kind::Other;
    file.description = describe(st.st_mode);
    if (file.isLink) file.description = "a symbolic link to " + file.description;
    return file;
  }
  file.kind = StoreFile::Kind::Regular;
  // A file without any write permission was made read-only on purpose: even root leaves it so.
  file.writable = ::access(path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  file.empty = st.st_size == 0;
  file.sqliteHeader = hasSqliteHeader(path);
  return file;
}

}  // namespace engine
