#include "race/replay/best_run_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/files/checked_file.h"
#include "platform/files/data_folder.h"
#include "race/replay/run_file.h"

namespace replay {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

BestRunStore::BestRunStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path BestRunStore::folderBeside(const std::string& prefsPath) {
  if (prefsPath.empty()) return engine::dataFolder();
  const std::filesystem::path parent = std::filesystem::path(prefsPath).parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string BestRunStore::fileName(int track) { return "best-run-track-" + std::to_string(track) + ".bkrun"; }

std::optional<Run> BestRunStore::load(int track) const {
  if (folder_.empty()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::exists(folder_ / fileName(track), error)) return std::nullopt;
  const engine::FileRead file = engine::readCheckedFile(folder_, fileName(track), kMaxRunFileBytes);
  if (!file.ok) {
    engine::Log::warning("Best run of track " + std::to_string(track) + " not read: " + file.error);
    return std::nullopt;
  }
  RunDecode decoded = decodeRun(file.bytes);
  if (!decoded.ok) {
    engine::Log::warning("Best run of track " + std::to_string(track) + " refused (" +
                         (folder_ / fileName(track)).string() + "): " + decoded.error);
    return std::nullopt;
  }
  return std::move(decoded.run);
}

bool BestRunStore::offer(int track, const Run& run) const {
  if (run.header.outcome != RunOutcome::Finished) return false;
  const std::optional<Run> stored = load(track);
  if (stored && stored->header.finishSeconds <= run.header.finishSeconds) return false;
  return save(track, run);
}

bool BestRunStore::save(int track, const Run& run) const {
  if (folder_.empty()) return false;
  const std::string why = writeFileAtomically(folder_ / fileName(track), encodeRun(run));
  if (!why.empty()) engine::Log::error("Best run of track " + std::to_string(track) + " not saved: " + why);
  return why.empty();
}

}  // namespace replay
