// libFuzzer target for the remote configuration: the first byte chooses between an answer parsed
// and read by key, the same answer fetched from a file (applied and cached), and the cache file
// beside the store (loaded at start). Refusals and
// warnings are the expected outcome; a crash, sanitizer report or escaping exception is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/app_config.h"
#include "platform/services/remote_config.h"

namespace {

void readAnswer(std::string_view text) {
  engine::AppConfig config;
  std::string error;
  if (!engine::AppConfig::parse(text, config, error)) return;
  for (const char* key : {"AdFrequency", "a", "", "x"}) config.getInt(key, 7);
  (void)config.text();
}

std::string scratch(const char* what) { return "/tmp/bk-remote-config-fuzz-" + std::to_string(getpid()) + "-" + what; }

void write(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The source every cache is written for; the dictionary has it, so inputs can match it.
engine::RemoteConfigSettings settings() {
  engine::RemoteConfigSettings s;
  s.source = "fuzz-source";
  s.cachePath = scratch("cache.json");
  return s;
}

void loadCache(std::string_view text) {
  write(settings().cachePath, text);
  engine::RemoteConfig config(settings());
  config.getInt("AdFrequency", 7);
}

void fetchAnswer(std::string_view text) {
  write(scratch("answer.json"), text);
  engine::RemoteConfigSettings s = settings();
  s.source = scratch("answer.json");
  engine::RemoteConfig config(s);
  config.fetchConfigs({}, {});
  while (config.pendingFetches() > 0) {
    std::this_thread::yield();
    config.pump();
  }
  config.getInt("AdFrequency", 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::setEchoToStderr(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: readAnswer(text); break;
    case 1: loadCache(text); break;
    case 2: fetchAnswer(text); break;
  }
  return 0;
}
