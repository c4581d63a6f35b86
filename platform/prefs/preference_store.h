// The player's key-value preferences (best times, settings, the ad counter), kept in one SQLite file.
//
// Reads and writes work on an in-memory copy; nothing reaches the disk until save() or the store's
// destruction (a clean exit), so a crash loses the writes since the last save and never a saved
// value. A save is one transaction: after a crash the file holds either all of it or none of it.
//
// The store touches only what is its own. A damaged store (a regular, writable SQLite file, or an
// empty one, that fails to open or to pass its check) is moved aside as "<path>.corrupt-<timestamp>"
// and the game starts with empty preferences. Anything else at the path (a FIFO, a device, a
// folder, another program's file, a store of a newer game, a store locked by another running game,
// a damaged store reached through a symbolic link) is left exactly as it is and the store runs in
// memory only. A valid store that cannot be written is read, and changes last for this run. Each
// of these says why in one error line.
//
// Main thread only. Reads allocate nothing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
 public:
  // Opens the store at `path`, creating it and its folder when missing. An empty path gives a store
  // that lives in memory only (for tests and for systems without a data folder).
  explicit PreferenceStore(std::string path);
  // Saves what is unsaved: leaving the game cleanly keeps every write.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Whether `key` holds a value of any type.
  bool hasKey(std::string_view key) const;

  // The value under `key`, or `fallback` when the key is missing. A key holding another type reads
  // as missing and logs a warning.
  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;

  // Stores a value under `key` (replacing one of any type). Kept in memory until the next save.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Removes `key` / every key; like writes, these reach the disk at the next save.
  void deleteKey(std::string_view key);
  void deleteAll();

  // Writes every change since the last save in one transaction. Returns false (and logs an error)
  // when the disk refuses; the changes then stay pending for the next save.
  bool save();

  // Whether there are writes or deletions that save() has not written yet.
  bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }
  // Whether saves reach a file (false for an in-memory store, or when the file could not be used).
  bool isPersistent() const { return db_ != nullptr; }
  // The file this store was asked to use (empty for an in-memory store).
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;

  template <class T>
  const T* find(std::string_view key, const char* wanted) const;
  void markDirty(std::string_view key);
  // Why a file could not be opened: only an unreadable one may be a damaged store of ours.
  enum class OpenFailure { Unreadable, Locked, NotOurs };
  void open();
  void openReadOnly();
  void moveAsideAndStartClean(const std::string& reason);
  void playInMemory(const std::string& why);
  bool tryOpen(bool readOnly, std::string& reason, OpenFailure& failure);
  void closeDb();

  std::string path_;
  sqlite3* db_ = nullptr;
  Map values_;
  std::set<std::string, std::less<>> dirty_;  // keys written or deleted since the last save
  bool clearAll_ = false;                     // deleteAll() since the last save
};

}  // namespace engine
