/*
 * Gets a configuration document from a web server or a local file and reports the body or a reason
 * in a FetchOutcome. fetch blocks its calling thread until there is an answer; stop may come from
 * another thread, and sets a flag that the transfer loop and the progress callback both check.
 * Both kinds of source obey limits_.maxBytes. The multi handle lives as long as the fetcher and is
 * used by each web fetch, so two fetches on one object must not overlap.
 */
#include "platform/services/config_fetcher.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace engine {

namespace {

// How often a waiting transfer looks at its own timers when nothing wakes it (ms).
constexpr int kPollIntervalMs = 100;

// curl's global setup must happen before other curl calls and is not thread-safe in all builds;
// call_once covers fetchers made on several threads.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Download {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const std::size_t bytes = size * count;
  // With a limit of 100 and 90 bytes held, 10 more are accepted and 11 refused. This counts what
  // actually arrives, after any decompression.
  if (download.body.size() + bytes > download.maxBytes) {
    download.tooLarge = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  download.body.append(data, bytes);
  return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero answer makes curl abort the transfer.
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Appends the attributes as escaped name=value pairs. The separator is shared between calls: the
// first pair written takes the '?' or '&' chosen by the caller and the rest take '&', even when
// the first list is empty.
void appendQuery(CURL* easy, std::string& url, const char* prefix, const ConfigAttributes& attributes,
                 char& separator) {
  for (const auto& [name, value] : attributes) {
    const std::string key = std::string(prefix) + name;
    char* k = curl_easy_escape(easy, key.c_str(), static_cast<int>(key.size()));
    char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
    url += separator;
    url += k ? k : "";
    url += '=';
    url += v ? v : "";
    separator = '&';
    curl_free(k);
    curl_free(v);
  }
}

}  // namespace

bool isUrl(const std::string& source) { return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0; }

ConfigFetcher::ConfigFetcher(FetchLimits limits) : limits_(limits) {
  initCurlOnce();
  multi_ = curl_multi_init();
}

ConfigFetcher::~ConfigFetcher() { curl_multi_cleanup(static_cast<CURLM*>(multi_)); }

void ConfigFetcher::stop() {
  // Set before the wake-up, so the loop sees it on waking. A wake-up sent just before the poll
  // starts is not lost: curl makes that poll return at once.
  stopping_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

FetchOutcome ConfigFetcher::fetch(const std::string& source, const ConfigAttributes& user,
                                  const ConfigAttributes& app) {
  if (stopping_) return {false, {}, "stopped"};
  if (source.empty()) return {false, {}, "no source"};
  return isUrl(source) ? fetchUrl(source, user, app) : readFile(source);
}

FetchOutcome ConfigFetcher::fetchUrl(const std::string& baseUrl, const ConfigAttributes& user,
                                     const ConfigAttributes& app) {
  CURLM* multi = static_cast<CURLM*>(multi_);
  CURL* easy = curl_easy_init();
  if (!multi || !easy) {
    // Either handle may be the missing one; curl_easy_cleanup accepts null.
    curl_easy_cleanup(easy);
    return {false, {}, "the network library could not start"};
  }
  std::string url = baseUrl;
  // An address ending in "config" continues with "?user.level=3", one ending in "config?v=1" with
  // "&user.level=3".
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  appendQuery(easy, url, "user.", user, separator);
  appendQuery(easy, url, "app.", app, separator);

  Download download;
  download.maxBytes = limits_.maxBytes;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps a redirect from leading to another scheme, such as a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which is unsuitable off the main thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Without it, giving up during a DNS lookup would wait for the lookup to finish.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeoutMs));
  // Can refuse a document by the size the server announces; onData still covers a size that is not
  // announced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "bikegame-config/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
  // Must point to the atomic flag itself, because onProgress casts it back to that type.
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &stopping_);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_multi_add_handle(multi, easy);

  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done && !stopping_) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        // Copied out now, since the message does not survive removing the handle.
        result = message->data.result;
        done = true;
      }
    }
    // Returns early on network activity or on the wake-up from stop().
    if (!done) curl_multi_poll(multi, nullptr, 0, kPollIntervalMs, nullptr);
  }
  long status = 0;
  // Read before the cleanup, which frees the handle. The handle must also leave the multi handle
  // before it is freed.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);

  if (!done) return {false, {}, "stopped"};
  // Comes before the general error, because stopping in onData would otherwise be reported as a
  // write error.
  if (download.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    return {false, {}, "the document is larger than " + std::to_string(limits_.maxBytes) + " bytes"};
  }
  if (result != CURLE_OK) return {false, {}, errorText[0] ? errorText : curl_easy_strerror(result)};
  // curl counts a 404 page as a successful transfer, so the status is checked separately.
  if (status < 200 || status > 299) return {false, {}, "the server answered HTTP " + std::to_string(status)};
  return {true, std::move(download.body), {}};
}

FetchOutcome ConfigFetcher::readFile(const std::string& path) const {
  // Non-blocking, so that a FIFO or a device named by mistake cannot hang the fetch thread.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {false, {}, "cannot open '" + path + "'"};
  FetchOutcome outcome;
  struct stat info {};
  // Asks about the open descriptor, so the file checked is the file read. Directories can be
  // opened read-only too and are turned away here.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    outcome.error = "'" + path + "' is not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > limits_.maxBytes) {
    outcome.error = "the document is larger than " + std::to_string(limits_.maxBytes) + " bytes";
  } else {
    std::string body(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // One read may return less than asked, so it repeats until the size is reached. An empty file
    // skips the loop and succeeds with an empty body.
    while (got < body.size()) {
      const ssize_t n = ::read(fd, body.data() + got, body.size() - got);
      // 0 means the file shrank after fstat; the short count below then makes it an error rather
      // than a body padded with zeros.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == body.size()) {
      outcome.ok = true;
      outcome.body = std::move(body);
    } else {
      outcome.error = "cannot read '" + path + "'";
    }
  }
  ::close(fd);
  return outcome;
}

}  // namespace engine
