/*
 * Maps a track number to one file in a folder and moves runs through it: load checks and decodes
 * the bytes, and save encodes and writes them. A call to offer chains the two, loading the stored
 * run, comparing finish times and saving the faster one. Nothing is cached, so a load reads the
 * disk again.
 */
#include "race/replay/best_run_store.h"

#include "platform/core/log.h"
#include "platform/files/atomic_write.h"
#include "platform/files/checked_file.h"
#include "platform/files/data_folder.h"
#include "race/replay/run_file.h"

namespace replay {

BestRunStore::BestRunStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path BestRunStore::folderBeside(const std::string& prefsPath) {
  if (prefsPath.empty()) return engine::dataFolder();
  const std::filesystem::path parent = std::filesystem::path(prefsPath).parent_path();
  // A bare name such as "prefs.json" has an empty parent, and an empty folder would switch the
  // store off, so the current folder is named outright.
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
  // A tie keeps the stored run. A refused file loads as none, so the next finished run replaces it
  // whatever its time.
  if (stored && stored->header.finishSeconds <= run.header.finishSeconds) return false;
  return save(track, run);
}

bool BestRunStore::save(int track, const Run& run) const {
  if (folder_.empty()) return false;
  const std::string why = engine::writeFileAtomically(folder_ / fileName(track), encodeRun(run));
  if (!why.empty()) engine::Log::error("Best run of track " + std::to_string(track) + " not saved: " + why);
  return why.empty();
}

}  // namespace replay
