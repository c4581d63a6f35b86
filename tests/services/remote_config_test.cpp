/*
 * Runs the remote configuration through real fetches, from a loopback server, from files and from
 * the built-in text, and checks what the game would read afterwards. Each test subscribes a
 * listener, starts a fetch and pumps until the completion arrives, because results are delivered
 * by the pump and not inside the fetch call. The sources carry different AdFrequency values, so
 * the number read back tells which configuration is in use. Cache tests build several RemoteConfig
 * objects in turn on one cache path, each standing for a new start of the game.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "loopback_http_server.h"
#include "platform/core/log.h"
#include "platform/services/remote_config.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Filled by the listener each test adds; count tells a new completion from the one already held in
// last.
struct Completion {
  int count = 0;
  ConfigFetchResult last;
};

// Subscribes to `config` and pumps it like the frame loop would, until a completion arrives or
// `timeout` passes. Returns the number of pumps ("frames") that ran.
int pumpUntilCompleted(RemoteConfig& config, Completion& seen,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = Clock::now() + timeout;
  int frames = 0;
  // The wait ends when the count moves past its value on entry, so the caller must already have
  // added a listener that raises seen.count; without one the loop runs to the deadline.
  const int before = seen.count;
  while (seen.count == before && Clock::now() < deadline) {
    config.pump();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return frames;
}

// The built-in value 2 differs from what the test sources supply, so reading 2 means that no
// fetched or cached configuration took over. The limits are small to keep failing fetches short.
RemoteConfigSettings settingsFor(std::string source) {
  RemoteConfigSettings settings;
  settings.source = std::move(source);
  settings.builtIn = R"({"AdFrequency": 2})";
  settings.limits.connectTimeoutMs = 2000;
  settings.limits.totalTimeoutMs = 4000;
  settings.limits.maxBytes = 4096;
  return settings;
}

// A loopback port with nothing listening on it.
int closedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port. The socket never listens and is closed before the
  // number is returned, so a connection to it is expected to be refused.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace

// Every case gets a fresh RemoteConfig without a cache path, so a failure has only the built-in
// text to fall back on. Some refused answers carry the value 9, which would show up in the read if
// any of their body were used.
TEST(RemoteConfig, EveryOutcomeCompletesAndLeavesTheConfigurationAsItShould) {
  LoopbackHttpServer server;
  server.route("/ok", {200, R"({"AdFrequency": 3, "Other": "x"})"});
  server.route("/missing", {404, R"({"AdFrequency": 9})"});
  server.route("/garbage", {200, "<html>AdFrequency=9"});
  server.route("/array", {200, "[1, 2, 3]"});
  server.route("/huge", {200, R"({"AdFrequency": 9, "pad": ")" + std::string(10000, 'x') + "\"}"});
  server.route("/found-elsewhere", {302, ""});  // no Location header: nothing to follow

  struct Case {
    std::string source;
    bool ok;
    int adFrequency;            // read with a default of 0, as the game manager does
    const char* errorFragment;  // in the failure's message
  };
  const Case cases[] = {
      {server.url("/ok"), true, 3, ""},
      {server.url("/missing"), false, 2, "HTTP 404"},
      {server.url("/garbage"), false, 2, "not valid JSON"},
      {server.url("/array"), false, 2, "not an object"},
      {server.url("/huge"), false, 2, "larger than 4096 bytes"},
      {server.url("/found-elsewhere"), false, 2, "HTTP 302"},
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/config", false, 2, ""},
      {"/nonexistent/folder/config.json", false, 2, "cannot open"},
      {"/tmp", false, 2, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    LogCapture log;
    RemoteConfig config(settingsFor(c.source));
    Completion seen;
    config.fetchCompleted().addListener([&](const ConfigFetchResult& r) {
      ++seen.count;
      seen.last = r;
    });
    config.fetchConfigs({}, {});
    // The request counts as pending until a pump delivers its completion, even if the fetch itself
    // has already ended.
    EXPECT_EQ(config.pendingFetches(), 1);
    pumpUntilCompleted(config, seen);
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.last.ok, c.ok) << seen.last.error;
    // An empty fragment is found at position 0 of any text, so the successful case and the refused
    // connection, whose wording is left open, pass this check.
    EXPECT_NE(seen.last.error.find(c.errorFragment), std::string::npos) << seen.last.error;
    EXPECT_EQ(config.getInt("AdFrequency", 0), c.adFrequency);
    EXPECT_EQ(config.origin(), c.ok ? ConfigOrigin::Fetched : ConfigOrigin::BuiltIn);
    EXPECT_EQ(log.count(LogLevel::Warning, "failed"), c.ok ? 0 : 1);
    EXPECT_EQ(config.pendingFetches(), 0);
  }
}

// Reads of a present but unusable value return the caller's default and log a warning; reads of an
// absent key return it silently.
TEST(RemoteConfig, ValuesOfTheWrongTypeReadAsTheCallersDefault) {
  AppConfig config;
  std::string error;
  ASSERT_TRUE(AppConfig::parse(
      R"({"AdFrequency": "three", "Half": 2.5, "Big": 1e20, "Huge": 18446744073709551615, "Whole": 4.0,
          "Negative": -7, "Null": null, "List": [1]})",
      config, error));
  LogCapture log;
  EXPECT_EQ(config.getInt("AdFrequency", 0), 0);
  EXPECT_EQ(config.getInt("Half", -1), -1);
  EXPECT_EQ(config.getInt("Big", -1), -1);
  // This is 2^64 - 1, too large even for a signed 64-bit integer, so it must be refused and not
  // wrapped to -1 or cut down. As the default is also -1, the warning count below is what proves
  // the refusal.
  EXPECT_EQ(config.getInt("Huge", -1), -1);
  EXPECT_EQ(config.getInt("Null", -1), -1);
  EXPECT_EQ(config.getInt("List", -1), -1);
  EXPECT_EQ(log.count(LogLevel::Warning), 6);
  // A number written with a fraction is accepted when it is whole: 4.0 reads as 4, while 2.5 above
  // does not.
  EXPECT_EQ(config.getInt("Whole", 0), 4);
  EXPECT_EQ(config.getInt("Negative", 0), -7);
  EXPECT_EQ(config.getInt("Absent", 11), 11);
  // Still six: two good reads and one absent key added no warning.
  EXPECT_EQ(log.count(LogLevel::Warning), 6);

  // A number beyond a double makes the whole answer unreadable; the configuration stays as it was.
  for (const char* answer : {R"({"AdFrequency": 1e400})", R"({"AdFrequency": -1e999})", R"({"AdFrequency": NaN})"}) {
    SCOPED_TRACE(answer);
    EXPECT_FALSE(AppConfig::parse(answer, config, error));
    EXPECT_EQ(error, "the configuration is not valid JSON");
    EXPECT_EQ(config.getInt("Whole", 0), 4);
  }
}

TEST(RemoteConfig, AServerThatNeverAnswersNeitherStallsFramesNorDelaysQuitting) {
  LoopbackHttpServer server;
  server.route("/hang", {200, "", true});
  {
    RemoteConfigSettings settings = settingsFor(server.url("/hang"));
    // Short enough for a quick test, yet with 2 ms of sleep per pump it leaves room for up to
    // about 350 frames, far above the 20 demanded below.
    settings.limits.totalTimeoutMs = 700;
    LogCapture log;
    RemoteConfig config(settings);
    Completion seen;
    config.fetchCompleted().addListener([&](const ConfigFetchResult& r) {
      ++seen.count;
      seen.last = r;
    });
    config.fetchConfigs({}, {});
    // Frames run on while the fetch waits, reading the configuration in use.
    const int frames = pumpUntilCompleted(config, seen);
    EXPECT_GT(frames, 20);
    ASSERT_EQ(seen.count, 1);
    EXPECT_FALSE(seen.last.ok);
    EXPECT_NE(seen.last.error.find("timed out"), std::string::npos) << seen.last.error;
    EXPECT_EQ(config.getInt("AdFrequency", 0), 2);
  }
  // Quitting in the middle of a fetch that would wait a minute.
  RemoteConfigSettings patient = settingsFor(server.url("/hang"));
  patient.limits.totalTimeoutMs = 60000;
  // Held by pointer so that the destructor can be run, and timed, at a chosen moment.
  auto config = std::make_unique<RemoteConfig>(patient);
  bool completed = false;
  config->fetchCompleted().addListener([&](const ConfigFetchResult&) { completed = true; });
  // The first half of the test left one target on the server, so a count of two means that this
  // request has arrived and the fetch is really waiting for its answer.
  config->fetchConfigs({}, {});
  while (server.targets().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = Clock::now();
  config.reset();
  // With a total timeout of 60 s, this passes only if destruction breaks off the transfer instead
  // of waiting it out.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  // An abandoned fetch must not call listeners from the destructor, when their owner may be going
  // away too.
  EXPECT_FALSE(completed);
}

TEST(RemoteConfig, TheLastGoodConfigurationIsCachedPerSourceAndServedDuringAFetch) {
  LoopbackHttpServer server;
  server.route("/config", {200, R"({"AdFrequency": 5})"});
  // The process id keeps test runs at the same time from sharing a cache; a leftover folder with
  // the same id is removed first.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bk-config-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  RemoteConfigSettings settings = settingsFor(server.url("/config"));
  settings.cachePath = (dir / "config-cache.json").string();
  {
    // First run: the fetched answer is written to the cache. The block ends the object's life
    // before the next one reads the file.
    RemoteConfig config(settings);
    Completion seen;
    config.fetchCompleted().addListener([&](const ConfigFetchResult&) { ++seen.count; });
    config.fetchConfigs({{"id", "rider 1"}}, {{"build", "a&b"}});
    pumpUntilCompleted(config, seen);
    EXPECT_EQ(config.getInt("AdFrequency", 0), 5);
  }
  ASSERT_FALSE(server.targets().empty());
  // The first map's keys get the prefix "user." and the second's "app.". Values are
  // percent-encoded, or the "&" in "a&b" would start a new parameter.
  EXPECT_EQ(server.targets().back(), "/config?user.id=rider%201&app.build=a%26b");

  server.route("/config", {200, "", true});  // the next run's fetch never finishes
  {
    RemoteConfig config(settings);
    // The cache is loaded by the constructor, so it already serves before any fetch is started.
    EXPECT_EQ(config.origin(), ConfigOrigin::Cached);
    config.fetchConfigs({}, {});
    config.pump();
    EXPECT_EQ(config.getInt("AdFrequency", 0), 5);
  }
  server.route("/config", {500, "oops"});
  {
    RemoteConfig config(settings);
    Completion seen;
    config.fetchCompleted().addListener([&](const ConfigFetchResult& r) {
      ++seen.count;
      seen.last = r;
    });
    config.fetchConfigs({}, {});
    pumpUntilCompleted(config, seen);
    EXPECT_FALSE(seen.last.ok);
    // A failed fetch keeps the configuration in use, here the cached 5, and does not drop back to
    // the built-in 2.
    EXPECT_EQ(seen.last.origin, ConfigOrigin::Cached);
    EXPECT_EQ(config.getInt("AdFrequency", 0), 5);
  }
  settings.source = server.url("/other");  // another source never gets this cache
  // The cache path is unchanged, so it is the source recorded in the file that keeps this cache
  // from being used.
  EXPECT_EQ(RemoteConfig(settings).origin(), ConfigOrigin::BuiltIn);
  std::filesystem::remove_all(dir);
}

// A damaged cache would be refused at every start: it is discarded (only a plain file is
// removed) and the next good fetch writes a new one.
TEST(RemoteConfig, ADamagedCacheIsDiscardedAndRewritten) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bk-config-cache-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string answer = (dir / "answer.json").string();
  std::ofstream(answer) << R"({"AdFrequency": 6})";
  RemoteConfigSettings settings = settingsFor(answer);
  settings.cachePath = (dir / "config-cache.json").string();
  // Each text breaks the cache in its own way: a source or config missing or of the wrong type, no
  // object at the top, text cut short, a number beyond a double, or an empty file.
  const char* const damaged[] = {
      R"({"source":1,"config":{}})",
      R"({"source":null})",
      R"({"config":{"AdFrequency":3}})",
      R"([1, 2])",
      R"({"source":")"
      "x",
      R"({"source":"SRC","config":[1e400]})",
      R"({"source":"SRC","config":"text"})",
      R"({"source":"SRC","config":7})",
      "",
  };
  for (std::string text : damaged) {
    SCOPED_TRACE(text);
    // The real source is put in so that only the config part is at fault; otherwise the file could
    // pass for an intact cache of another source.
    if (const auto at = text.find("SRC"); at != std::string::npos) text.replace(at, 3, answer);
    // From the second round on this replaces the good cache that the previous round's fetch wrote.
    std::ofstream(settings.cachePath, std::ios::trunc) << text;
    LogCapture log;
    {
      RemoteConfig config(settings);
      EXPECT_EQ(config.origin(), ConfigOrigin::BuiltIn);
      EXPECT_EQ(log.count(LogLevel::Warning, "Discarding the damaged configuration cache"), 1);
      // Checked before any fetch, so the constructor itself must have removed the file.
      EXPECT_FALSE(std::filesystem::exists(settings.cachePath));
      Completion seen;
      config.fetchCompleted().addListener([&](const ConfigFetchResult&) { ++seen.count; });
      config.fetchConfigs({}, {});
      pumpUntilCompleted(config, seen);
    }
    // A new object finds the rewritten cache, which shows that the fetch above replaced the
    // damaged one with a usable file.
    EXPECT_EQ(RemoteConfig(settings).origin(), ConfigOrigin::Cached);
  }
  // Something that is not a plain file at the cache's path is never removed nor replaced.
  std::filesystem::remove(settings.cachePath);
  // The directory takes the cache file's exact path, so the cache can be neither read nor written
  // there.
  std::filesystem::create_directory(settings.cachePath);
  {
    LogCapture log;
    RemoteConfig config(settings);
    Completion seen;
    config.fetchCompleted().addListener([&](const ConfigFetchResult&) { ++seen.count; });
    config.fetchConfigs({}, {});
    pumpUntilCompleted(config, seen);
    // Being unable to cache does not fail the fetch: the answer's 6 is in use, and start and fetch
    // together log the problem once.
    EXPECT_EQ(config.getInt("AdFrequency", 0), 6);
    EXPECT_EQ(log.count(LogLevel::Warning, "is not a regular file"), 1);
  }
  EXPECT_TRUE(std::filesystem::is_directory(settings.cachePath));
  std::filesystem::remove_all(dir);
}

TEST(RemoteConfig, FileAndBuiltInSourcesCompleteOnThePumpOncePerRequest) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("bk-config-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << R"({"AdFrequency": 4})";
  // An empty source selects the built-in text, so both kinds go through the same checks.
  for (const std::string& source : {file.string(), std::string()}) {
    SCOPED_TRACE(source.empty() ? "built-in" : source);
    RemoteConfig config(settingsFor(source));
    std::vector<bool> results;
    config.fetchCompleted().addListener([&](const ConfigFetchResult& r) { results.push_back(r.ok); });
    config.fetchConfigs({}, {});
    // Two requests in a row are not merged: each must bring its own completion, hence two results
    // below.
    config.fetchConfigs({}, {});
    EXPECT_TRUE(results.empty());  // never inside the caller
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (results.size() < 2 && Clock::now() < deadline) config.pump();
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(config.getInt("AdFrequency", 0), source.empty() ? 2 : 4);
  }
  std::filesystem::remove(file);

  // A FIFO named by mistake must not hang the fetch thread.
  const std::string fifo = file.string() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer opens it, and none does here. The
  // file's type therefore has to be dealt with before a plain blocking open.
  RemoteConfig config(settingsFor(fifo));
  Completion seen;
  config.fetchCompleted().addListener([&](const ConfigFetchResult& r) {
    ++seen.count;
    seen.last = r;
  });
  config.fetchConfigs({}, {});
  pumpUntilCompleted(config, seen);
  // Exactly one completion, with an error, shows that the fetch thread came back and did not wait
  // until the pump's deadline.
  EXPECT_EQ(seen.count, 1);
  EXPECT_NE(seen.last.error.find("not a regular file"), std::string::npos);
  std::filesystem::remove(fifo);
}
