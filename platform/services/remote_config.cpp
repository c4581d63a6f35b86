#include "platform/services/remote_config.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/files/atomic_write.h"
#include "platform/files/checked_file.h"

namespace engine {

const char* configOriginName(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::BuiltIn: return "built-in";
    case ConfigOrigin::Cached: return "cached";
    case ConfigOrigin::Fetched: return "fetched";
  }
  return "?";
}

RemoteConfig::RemoteConfig(RemoteConfigSettings settings) : settings_(std::move(settings)), fetcher_(settings_.limits) {
  std::string error;
  if (!AppConfig::parse(settings_.builtIn, config_, error)) {
    Log::error("The built-in configuration is broken (" + error + "); every value reads as its default");
  }
  if (!settings_.source.empty()) loadCache();
}

RemoteConfig::~RemoteConfig() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    requests_.clear();
  }
  wake_.notify_all();
  fetcher_.stop();
  if (worker_.joinable()) worker_.join();
  queue_.clear();
}

void RemoteConfig::fetchConfigs(const ConfigAttributes& userAttributes, const ConfigAttributes& appAttributes) {
  ++pending_;
  if (settings_.source.empty()) {
    // The built-in configuration needs no fetch; completing through the queue keeps the promise
    // that completions never run inside the caller.
    queue_.post([this] { complete({true, settings_.builtIn, {}}); });
    return;
  }
  startWorker();
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({userAttributes, appAttributes});
  }
  wake_.notify_all();
}

void RemoteConfig::startWorker() {
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void RemoteConfig::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
    if (stopping_) return;
    Request request = std::move(requests_.front());
    requests_.pop_front();
    lock.unlock();
    FetchOutcome outcome = fetcher_.fetch(settings_.source, request.user, request.app);
    lock.lock();
    if (stopping_) return;
    queue_.post([this, outcome = std::move(outcome)]() mutable { complete(std::move(outcome)); });
  }
}

void RemoteConfig::complete(FetchOutcome outcome) {
  --pending_;
  ConfigFetchResult result;
  if (outcome.ok) {
    AppConfig fetched;
    if (AppConfig::parse(outcome.body, fetched, result.error)) {
      config_ = std::move(fetched);
      result.ok = true;
      if (!settings_.source.empty()) {
        origin_ = ConfigOrigin::Fetched;
        storeCache(outcome.body);
      } else {
        origin_ = ConfigOrigin::BuiltIn;
      }
    }
  } else {
    result.error = std::move(outcome.error);
  }
  result.origin = origin_;
  if (!result.ok) {
    Log::warning("Remote configuration fetch from '" + settings_.source + "' failed (" + result.error +
                 "); keeping the " + configOriginName(origin_) + " configuration");
  }
  fetchCompleted_.invoke("RemoteConfig.fetchCompleted", nullptr, result);
}

// The cache file is {"source": <source>, "config": <document>}: a configuration cached from one
// source is never served for another.
void RemoteConfig::loadCache() {
  if (settings_.cachePath.empty()) return;
  std::error_code missing;
  // Nothing there, or something not ours (storeCache says so when it would write): no cache.
  if (!std::filesystem::is_regular_file(std::filesystem::status(settings_.cachePath, missing))) return;
  const std::filesystem::path file(settings_.cachePath);
  const FileRead read = readCheckedFile(file.parent_path(), file.filename().string(), settings_.limits.maxBytes + 1024);
  if (!read.ok) {
    Log::warning("Ignoring the unreadable configuration cache '" + settings_.cachePath + "': " + read.error);
    return;
  }
  const std::string& text = read.bytes;
  const nlohmann::json cache = nlohmann::json::parse(text, nullptr, false);
  const auto source = cache.is_object() ? cache.find("source") : cache.end();
  const auto document = cache.is_object() ? cache.find("config") : cache.end();
  const bool wellFormed = cache.is_object() && source != cache.end() && source->is_string() &&
                          document != cache.end() && document->is_object();
  if (!wellFormed) {
    // Damaged (half written by hand, another program's file): it would be refused at every start,
    // so it goes; the next good fetch writes a new one.
    Log::warning("Discarding the damaged configuration cache '" + settings_.cachePath + "'");
    discardCache();
    return;
  }
  // A configuration cached from another source is kept for that source, never served for this one.
  if (source->get<std::string>() != settings_.source) return;
  std::string error;
  AppConfig cached;
  if (AppConfig::parse(document->dump(), cached, error)) {
    config_ = std::move(cached);
    origin_ = ConfigOrigin::Cached;
  }
}

void RemoteConfig::discardCache() const {
  std::error_code ec;
  // Only a plain file of ours is removed; anything else at the path is left as it is.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(settings_.cachePath, ec))) {
    std::filesystem::remove(settings_.cachePath, ec);
  }
}

void RemoteConfig::storeCache(const std::string& body) const {
  if (settings_.cachePath.empty()) return;
  // Only a plain file (or nothing) is replaced: the cache never renames over what is not its own.
  for (const std::string& path : {settings_.cachePath, settings_.cachePath + ".tmp"}) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      Log::warning("Not writing the configuration cache: '" + path + "' is not a regular file");
      return;
    }
  }
  const nlohmann::json cache = {{"source", settings_.source}, {"config", nlohmann::json::parse(body, nullptr, false)}};
  std::error_code ec;
  const auto parent = std::filesystem::path(settings_.cachePath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Written beside and renamed over, so a crash never leaves half a cache.
  const std::string why = writeFileAtomically(settings_.cachePath, cache.dump());
  if (!why.empty()) Log::warning("Cannot write the configuration cache '" + settings_.cachePath + "': " + why);
}

}  // namespace engine
