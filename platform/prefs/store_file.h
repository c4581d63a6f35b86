// What is at a preference store's path, looked at before SQLite is given it: SQLite opening a FIFO
// blocks, and one opening a device or another program's file would write into it. The store opens
// only a regular file (through a symbolic link, too), and moves aside only what is its own.
#pragma once

#include <string>

namespace engine {

struct StoreFile {
  enum class Kind { Missing, Regular, Other };
  Kind kind = Kind::Missing;
  std::string description;    // Other: what it is ("a FIFO", "a folder", ...), for the error line
  bool isLink = false;        // the path is a symbolic link: never renamed, whatever it leads to
  bool writable = false;      // Regular: this process may write it, and its mode allows writing
  bool empty = false;         // Regular: holds no byte
  bool sqliteHeader = false;  // Regular: begins as every SQLite database does
};

StoreFile inspectStoreFile(const std::string& path);

}  // namespace engine
