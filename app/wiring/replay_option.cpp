/*
 * Carries a recorded run through the life of the game: a run file is decoded, its header overrides
 * the options, the scene gets a RunSession, and the last attempt is written at the end.
 * takeReplaySettings has to come before installRunSession, which stamps the session from the
 * options. installRunSession finds the preference store and the content files through the scene's
 * services, so both must be added earlier. The later calls find the same session again through the
 * scene.
 */
#include "app/wiring/replay_option.h"

#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/files/atomic_write.h"
#include "platform/files/checked_file.h"
#include "platform/files/content_files.h"
#include "platform/prefs/preference_store.h"
#include "race/replay/best_run_store.h"
#include "race/replay/physics_version.h"
#include "race/replay/run_file.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_session.h"

#ifndef BIKEGAME_VERSION
#define BIKEGAME_VERSION "0.0.0"
#endif

namespace app {
namespace {

// Used when a headless run gives no frame duration of its own.
constexpr double kDefaultHeadlessFrameSeconds = 1.0 / 60.0;

std::string hex(std::uint64_t value) {
  char text[20];
  // Sixteen zero-padded digits and the terminator take 17 of the 20 characters; 255 becomes
  // "00000000000000ff".
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

ReplayLoad loadReplay(const std::string& path) {
  ReplayLoad load;
  // Made absolute so that a bare file name also has a parent folder to pass on. The error messages
  // keep the path as it was typed.
  const std::filesystem::path file = std::filesystem::absolute(path);
  const engine::FileRead read =
      engine::readCheckedFile(file.parent_path(), file.filename().string(), replay::kMaxRunFileBytes);
  if (!read.ok) {
    load.error = "the run file '" + path + "' cannot be read: " + read.error;
    return load;
  }
  replay::RunDecode decoded = replay::decodeRun(read.bytes);
  if (!decoded.ok) {
    load.error = "the run file '" + path + "' is refused: " + decoded.error;
    return load;
  }
  load.run = std::move(decoded.run);
  return load;
}

void takeReplaySettings(Options& options, const replay::Run& run) {
  options.scene = run.header.scene;
  options.seed = run.header.seed;
  // A header track of 0, which installRunSession gives a run without a chosen track, leaves the
  // option as it was.
  if (run.header.track > 0) options.track = run.header.track;
  // A run recorded with a window is stamped with 0.0 seconds, so its headless replay keeps the
  // option's duration or the 1/60 default.
  if (options.headless && run.header.frameSeconds > 0.0) options.frameSeconds = run.header.frameSeconds;
}

void installRunSession(engine::Scene& scene, const Options& options, const std::string& sceneName,
                       std::optional<replay::Run> replayRun) {
  const int track = options.track.value_or(0);
  replay::RunHeader stamp;
  stamp.gameVersion = BIKEGAME_VERSION;
  stamp.scene = sceneName;
  stamp.seed = options.seed;
  stamp.frameSeconds = options.headless ? options.frameSeconds.value_or(kDefaultHeadlessFrameSeconds) : 0.0;
  const auto* prefs = scene.services().get<engine::PreferenceStore>();
  std::filesystem::path folder;
  // Without a persistent store the folder stays empty, and BestRunStore is built with that empty
  // path.
  if (prefs && prefs->isPersistent()) folder = replay::BestRunStore::folderBeside(prefs->path());
  auto* session =
      scene.services().add(std::make_unique<replay::RunSession>(std::move(stamp), replay::BestRunStore(folder)));
  session->track = track;
  if (const auto* files = scene.services().get<engine::ContentFiles>()) {
    // The function keeps a plain pointer to the content files, so they must outlive its use by the
    // session; the scene name is copied. It has to be set before physicsVersionFor is asked below.
    session->versionPhysicsWith(
        [files, sceneName](int ridden) { return replay::physicsVersion(*files, ridden, sceneName); });
  }
  if (!replayRun) return;
  const std::uint64_t thisPhysics = session->physicsVersionFor(track);
  // Copied out first, because the run is moved into the session in either branch.
  const std::uint64_t recorded = replayRun->header.physicsVersion;
  if (recorded == thisPhysics) {
    engine::Log::info("Replay: re-simulating " + std::to_string(replayRun->header.endStep) +
                      " steps from the recorded inputs (the physics version matches)");
    session->startReplay(std::move(*replayRun), replay::ReplayMode::Resimulate);
  } else {
    engine::Log::info("Replay: playing the recorded poses: the run has physics version " + hex(recorded) +
                      ", this game " + hex(thisPhysics));
    session->startReplay(std::move(*replayRun), replay::ReplayMode::PlayPoses);
  }
}

bool replayFinished(const engine::Scene& scene) {
  const auto* session = replay::RunSession::find(scene);
  // A session that is only recording has no replay, so an ordinary ride never counts as finished
  // here.
  return session && session->replay() && session->replayDone;
}

bool endRecording(engine::Scene& scene, const Options& options) {
  auto* session = replay::RunSession::find(scene);
  if (!session) return true;
  // Done before lastAttempt() is read, so that a ride cut short by quitting is closed first.
  if (session->recording) session->recording->EndAttempt();
  if (options.recordPath.empty()) return true;
  if (!session->lastAttempt()) {
    engine::Log::warning("No run to write to '" + options.recordPath + "': no bike rode in this run");
    return true;
  }
  // An empty text means the file was written; otherwise it is the reason, and the only case that
  // returns false.
  const std::string why = engine::writeFileAtomically(options.recordPath, replay::encodeRun(*session->lastAttempt()));
  if (!why.empty()) engine::Log::error("The run was not written: " + why);
  return why.empty();
}

}  // namespace app
