#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/store_file.h"

namespace engine {

namespace {

// "BKPF" in the file header: tells our store from any other SQLite database.
constexpr int kApplicationId = 0x424B5046;
constexpr int kSchemaVersion = 1;
// How long to wait for another process that holds the file's lock (ms).
constexpr int kBusyTimeoutMs = 2000;

enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

const char* kindName(std::size_t variantIndex) {
  switch (variantIndex) {
    case 0: return "an int";
    case 1: return "a float";
    default: return "a text";
  }
}

// One prepared statement, finalized on every path.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  sqlite3_stmt* get() { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool isLockContention(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Reads one integer pragma; false when the query fails.
bool readPragma(sqlite3* db, const char* sql, int& out, int& code) {
  Statement s(db, sql);
  if (!s.ok()) {
    code = sqlite3_extended_errcode(db);
    return false;
  }
  const int rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) {
    code = sqlite3_extended_errcode(db);
    return false;
  }
  out = sqlite3_column_int(s.get(), 0);
  return true;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the store and its leftover journal out of the way. Returns the new name of the store,
// or empty with `error` set.
std::string moveAside(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::string aside = path + ".corrupt-" + timestamp();
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + timestamp() + "-" + std::to_string(n);
  // Looked at again just before: only a regular file is ever renamed.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
    error = "it is no longer a regular file";
    return {};
  }
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // A journal left beside the old file belongs to it: a new store must never roll it back.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (fs::is_regular_file(fs::symlink_status(path + suffix, ec))) fs::rename(path + suffix, aside + suffix, ec);
  }
  return aside;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  if (!path_.empty()) open();
}

PreferenceStore::~PreferenceStore() {
  // A destructor must not throw. save() reports its own failures; what can still escape it is
  // running out of memory while it builds its statements, and then the run's changes are lost.
  try {
    if (hasUnsavedChanges()) save();
  } catch (...) {
    try {
      Log::error("Preference store '" + path_ + "' could not be saved on close; this run's changes are lost");
    } catch (...) {}
  }
  closeDb();
}

void PreferenceStore::closeDb() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PreferenceStore::open() {
  const StoreFile file = inspectStoreFile(path_);
  if (file.kind == StoreFile::Kind::Other) {
    playInMemory("it is " + file.description + ", not a preference store; left as it is");
    return;
  }
  if (file.kind == StoreFile::Kind::Regular && !file.writable) {
    openReadOnly();
    return;
  }
  std::string reason;
  OpenFailure failure = OpenFailure::Unreadable;
  if (tryOpen(false, reason, failure)) return;
  closeDb();
  values_.clear();
  if (file.kind == StoreFile::Kind::Missing) {
    playInMemory("could not be created: " + reason);
    return;
  }
  // Only a damaged store of ours is moved aside: a file that SQLite recognises (or an empty one)
  // and that fails to open or to pass its check. Another program's file, a store of a newer game,
  // one locked by a running game and anything reached through a link stay exactly as they are.
  const bool ours = file.sqliteHeader || file.empty;
  if (failure == OpenFailure::Unreadable && !ours) {
    playInMemory("it is not a preference store of this game: " + reason + "; left as it is");
    return;
  }
  if (failure != OpenFailure::Unreadable || file.isLink) {
    playInMemory(reason + "; left as it is");
    return;
  }
  moveAsideAndStartClean(reason);
}

void PreferenceStore::openReadOnly() {
  std::string reason;
  OpenFailure failure = OpenFailure::Unreadable;
  const bool read = tryOpen(true, reason, failure);
  closeDb();  // nothing is ever written: saves keep changes for this run only
  if (!read) {
    values_.clear();
    playInMemory("it cannot be written and could not be read (" + reason + "); left as it is");
    return;
  }
  Log::error("Preference store '" + path_ + "' cannot be written; playing with its " + std::to_string(values_.size()) +
             " preferences, changes will not be saved");
}

void PreferenceStore::playInMemory(const std::string& why) {
  Log::error("Preference store '" + path_ + "' could not be used (" + why +
             "); playing with empty preferences that will not be saved");
}

void PreferenceStore::moveAsideAndStartClean(const std::string& reason) {
  std::string moveError;
  const std::string aside = moveAside(path_, moveError);
  if (aside.empty()) {
    playInMemory(reason + ", and it could not be moved aside: " + moveError);
    return;
  }
  std::string secondReason;
  OpenFailure failure = OpenFailure::Unreadable;
  if (tryOpen(false, secondReason, failure)) {
    Log::error("Preference store '" + path_ + "' could not be opened (" + reason + "); moved it to '" + aside +
               "' and started with empty preferences");
    return;
  }
  closeDb();
  values_.clear();
  Log::error("Preference store '" + path_ + "' could not be opened (" + reason + "); moved it to '" + aside +
             "' but a new store could not be created either (" + secondReason +
             "); playing with empty preferences that will not be saved");
}

bool PreferenceStore::tryOpen(bool readOnly, std::string& reason, OpenFailure& failure) {
  failure = OpenFailure::Unreadable;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!readOnly && !parent.empty() && !fs::exists(parent, ec)) {
    fs::create_directories(parent, ec);
    if (ec) {
      reason = "cannot create the folder '" + parent.string() + "': " + ec.message();
      failure = OpenFailure::NotOurs;  // there is no file to move
      return false;
    }
  }

  const int flags =
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  auto fail = [&](int code, const std::string& what) {
    reason = what.empty() ? std::string(sqlite3_errstr(code)) : what;
    if (isLockContention(code)) failure = OpenFailure::Locked;
    return false;
  };
  auto notOurs = [&](const std::string& what) {
    reason = what;
    failure = OpenFailure::NotOurs;
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) return notOurs("no permission to write the file");
  std::string error;
  // Every committed save is on the disk before save() returns.
  if (!exec(db_, "PRAGMA synchronous = FULL", error)) return fail(sqlite3_extended_errcode(db_), error);

  int appId = 0;
  int version = 0;
  int code = 0;
  // The first read of the header rolls back a journal left by a crash, if any.
  if (!readPragma(db_, "PRAGMA application_id", appId, code)) return fail(code, sqlite3_errmsg(db_));
  if (!readPragma(db_, "PRAGMA user_version", version, code)) return fail(code, sqlite3_errmsg(db_));
  int pages = 0;
  if (!readPragma(db_, "PRAGMA page_count", pages, code)) return fail(code, sqlite3_errmsg(db_));

  if (pages == 0 && readOnly) return true;  // an empty file: no preferences in it yet
  if (pages == 0) {
    // A new (or empty) file: make it ours in one transaction, so a crash cannot leave half a store.
    const std::string create =
        "BEGIN IMMEDIATE;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        ";"
        "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " value NOT NULL) WITHOUT ROWID;"
        "COMMIT;";
    if (!exec(db_, create.c_str(), error)) {
      const int failed = sqlite3_extended_errcode(db_);
      exec(db_, "ROLLBACK", error);
      return fail(failed, error);
    }
  } else if (appId != kApplicationId) {
    return notOurs("not a preference store of this game");
  } else if (version > kSchemaVersion) {
    return notOurs("written by a newer version of the game");
  }

  {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.ok()) return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!text || std::strcmp(text, "ok") != 0)
      return fail(SQLITE_CORRUPT, std::string("damaged: ") + (text ? text : "?"));
  }

  Statement rows(db_, "SELECT key, kind, value FROM preferences");
  if (!rows.ok()) return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const int kind = sqlite3_column_int(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (!key) continue;
    if (kind == kInt && storage == SQLITE_INTEGER) {
      values_[key] = static_cast<int>(sqlite3_column_int64(s, 2));
    } else if (kind == kFloat && storage == SQLITE_INTEGER) {
      values_[key] = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(s, 2)));
    } else if (kind == kText && storage == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
      values_[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
    } else {
      Log::warning(std::string("Preference '") + key + "' has an unreadable value; it reads as missing");
    }
  }
  if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
  return true;
}

template <class T>
const T* PreferenceStore::find(std::string_view key, const char* wanted) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* value = std::get_if<T>(&it->second)) return value;
  Log::warning("Preference '" + std::string(key) + "' holds " + kindName(it->second.index()) + ", not " + wanted +
               "; it reads as missing");
  return nullptr;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  const int* value = find<int>(key, "an int");
  return value ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  const float* value = find<float>(key, "a float");
  return value ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const std::string* value = find<std::string>(key, "a text");
  return value ? *value : std::string(fallback);
}

void PreferenceStore::markDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value(value));
  markDirty(key);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value(value));
  markDirty(key);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  markDirty(key);
}

void PreferenceStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  markDirty(key);
}

void PreferenceStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool PreferenceStore::save() {
  if (!hasUnsavedChanges()) return true;
  if (!db_) {
    // In memory only: the reason was logged when the store was opened.
    dirty_.clear();
    clearAll_ = false;
    return path_.empty();
  }
  std::string error;
  auto abort = [&](const std::string& what) {
    std::string ignored;
    exec(db_, "ROLLBACK", ignored);
    Log::error("Preference store '" + path_ + "' could not be saved (" + what +
               "); the changes are kept for the next save");
    return false;
  };
  if (!exec(db_, "BEGIN IMMEDIATE", error)) return abort(error);
  if (clearAll_ && !exec(db_, "DELETE FROM preferences", error)) return abort(error);

  Statement upsert(db_, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
  if (!upsert.ok() || !remove.ok()) return abort(sqlite3_errmsg(db_));
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    sqlite3_stmt* s = it == values_.end() ? remove.get() : upsert.get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& value = it->second;
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int64(s, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        // The bit pattern, so that a value reads back exactly (NaN payloads and -0 included).
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
      } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kText);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(s) != SQLITE_DONE) return abort(sqlite3_errmsg(db_));
  }
  if (!exec(db_, "COMMIT", error)) return abort(error);
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace engine
