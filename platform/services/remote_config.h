// The remote configuration service: fetches the app configuration on its own background thread
// and delivers the completion on the main thread (pump, or the frame loop's input phase).
//
// Reads always answer from the current configuration: the built-in one, the last good one cached
// from an earlier run of the same source, or the one the latest successful fetch brought. A fetch
// that fails for any reason (slow, unreachable, HTTP error, oversized, not a JSON object) leaves the
// configuration as it was; it still completes. Destroying the service gives up a fetch under way
// within a fraction of a second, so quitting never waits on the network.
//
// Main thread, except where a member says otherwise.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/frame_loop.h"
#include "platform/core/listener_list.h"
#include "platform/services/app_config.h"
#include "platform/services/config_fetcher.h"
#include "platform/services/main_thread_queue.h"

namespace engine {

struct RemoteConfigSettings {
  // Where fetches go: "" for the configuration built into the game, an http(s) URL, or a file path.
  std::string source;
  // The configuration the game ships with (JSON object text).
  std::string builtIn = std::string(kBuiltInAppConfig);
  // File that keeps the last good fetched configuration between runs; "" keeps none.
  std::string cachePath;
  // Bounds of one fetch.
  FetchLimits limits;
};

// Where the configuration being read came from.
enum class ConfigOrigin { BuiltIn, Cached, Fetched };

struct ConfigFetchResult {
  bool ok = false;      // whether this fetch brought a new configuration
  std::string error;    // why not, when !ok
  ConfigOrigin origin;  // where the configuration now in use came from
};

class RemoteConfig : public FrameSystem {
 public:
  explicit RemoteConfig(RemoteConfigSettings settings);
  // Gives up a fetch under way and drops undelivered completions.
  ~RemoteConfig() override;
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // Called on the main thread once for every fetchConfigs, whatever its outcome.
  ListenerList<const ConfigFetchResult&>& fetchCompleted() { return fetchCompleted_; }

  // Starts a fetch and returns at once. Fetches run one after another, in request order.
  void fetchConfigs(const ConfigAttributes& userAttributes, const ConfigAttributes& appAttributes);

  // The app configuration in use.
  const AppConfig& appConfig() const { return config_; }
  // Shorthand for appConfig().getInt.
  int getInt(std::string_view key, int fallback) const { return config_.getInt(key, fallback); }
  ConfigOrigin origin() const { return origin_; }
  // Fetches requested whose completion has not been delivered yet.
  int pendingFetches() const { return pending_; }

  // Delivers finished fetches: applies the configuration, logs, notifies.
  void pump() { queue_.pump(); }
  void pollInput() override { pump(); }

 private:
  struct Request {
    ConfigAttributes user;
    ConfigAttributes app;
  };
  void startWorker();
  void work();
  void complete(FetchOutcome outcome);
  void loadCache();
  void storeCache(const std::string& body) const;
  void discardCache() const;

  RemoteConfigSettings settings_;
  AppConfig config_;
  ConfigOrigin origin_ = ConfigOrigin::BuiltIn;
  int pending_ = 0;
  ListenerList<const ConfigFetchResult&> fetchCompleted_;
  MainThreadQueue queue_;

  // Shared with the worker thread.
  ConfigFetcher fetcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> requests_;
  bool stopping_ = false;
  std::thread worker_;
};

// "built-in", "cached" or "fetched".
const char* configOriginName(ConfigOrigin origin);

}  // namespace engine
