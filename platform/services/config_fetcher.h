// Fetches one configuration document from an http(s) URL or a local file, on the calling (background)
// thread, with bounded time and size, and gives up at once when asked to stop.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>

namespace engine {

// Attribute records sent with a request (user and app attributes), name → value.
using ConfigAttributes = std::map<std::string, std::string>;

struct FetchLimits {
  int connectTimeoutMs = 5000;       // connection set-up, DNS included (ms)
  int totalTimeoutMs = 10000;        // the whole transfer (ms)
  std::size_t maxBytes = 64 * 1024;  // largest document accepted (bytes, after decompression)
};

struct FetchOutcome {
  bool ok = false;
  std::string body;   // the document when ok
  std::string error;  // what went wrong otherwise
};

// Whether `source` names an http or https URL (otherwise it is a file path).
bool isUrl(const std::string& source);

class ConfigFetcher {
 public:
  explicit ConfigFetcher(FetchLimits limits);
  ~ConfigFetcher();
  ConfigFetcher(const ConfigFetcher&) = delete;
  ConfigFetcher& operator=(const ConfigFetcher&) = delete;

  // Blocks the calling thread until the document is in, the fetch failed, or stop() was called.
  // Attributes become query parameters "user.<name>" and "app.<name>" of a GET request, so a
  // plain static file server can answer. Certificates are checked. One fetch at a time.
  FetchOutcome fetch(const std::string& source, const ConfigAttributes& user, const ConfigAttributes& app);

  // Makes a running or later fetch return at once with an error. Any thread.
  void stop();

 private:
  FetchOutcome fetchUrl(const std::string& url, const ConfigAttributes& user, const ConfigAttributes& app);
  FetchOutcome readFile(const std::string& path) const;

  FetchLimits limits_;
  void* multi_ = nullptr;  // CURLM*, created and destroyed with the fetcher so stop() can wake it
  std::atomic<bool> stopping_{false};
};

}  // namespace engine
