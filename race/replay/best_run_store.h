// The best finished run of each track, one run file per track in the player's data folder, beside
// the preference store ("best-run-track-3.bkrun").
//
// A new best is written to a temporary file in the same folder, flushed to the disk and renamed
// over the old one, so a game killed during the write leaves either the old run or the new one,
// never a torn file. A stored file that is refused (damaged, of another format version) is logged
// once and treated as no run; it is replaced by the next best.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "race/replay/run_record.h"

namespace replay {

class BestRunStore {
 public:
  // Runs live in `folder`; an empty folder keeps nothing (no data folder on this platform).
  explicit BestRunStore(std::filesystem::path folder);

  // The folder beside the preference store at `prefsPath`; the game's data folder when empty.
  static std::filesystem::path folderBeside(const std::string& prefsPath);

  // The stored best run of `track`, or none (missing or refused, with one log line for the latter).
  std::optional<Run> load(int track) const;
  // Stores `run` as the best of `track` when it finished and beats the stored one (or there is
  // none). Returns whether it was stored.
  bool offer(int track, const Run& run) const;
  // Writes `run` as the best of `track` whatever is stored. Returns false, with a log line, when
  // the file cannot be written (the old one is then left as it was).
  bool save(int track, const Run& run) const;

  const std::filesystem::path& folder() const { return folder_; }
  static std::string fileName(int track);

 private:
  std::filesystem::path folder_;
};

}  // namespace replay
