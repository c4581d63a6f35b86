/*
 * Reads a file below a folder under a size cap. The relative path is first checked as text; on
 * desktops it is then resolved through links and compared with the folder, and the opened file
 * must be regular and within the cap. The bytes are collected in chunks that are counted again,
 * and each refusal comes back as a reason in the result.
 */
#include "platform/files/checked_file.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Judges the text alone, without touching the disk: "a/../b" is refused although it would end up
// inside. A NUL is refused because C calls would stop there and open "a.txt" for "a.txt\0.png".
bool plainRelative(std::string_view relative) {
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos) {
    return false;
  }
  for (const std::filesystem::path& step : std::filesystem::path(std::string(relative))) {
    if (step == ".." || step.empty()) return false;
  }
  return true;
}

FileRead refused(std::string error) {
  FileRead result;
  result.error = std::move(error);
  return result;
}

// Reads everything from `stream` (which it closes), refusing more than `maxBytes`: a file that
// grows while it is read is still capped.
FileRead readAll(SDL_RWops* stream, const std::string& name, std::size_t maxBytes) {
  FileRead result;
  char chunk[64 * 1024];
  for (;;) {
    const std::size_t got = SDL_RWread(stream, chunk, 1, sizeof chunk);
    if (got == 0) break;
    // Tested before appending, so the result never grows past the cap; a file of exactly maxBytes
    // passes.
    if (result.bytes.size() + got > maxBytes) {
      SDL_RWclose(stream);
      return refused(name + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    result.bytes.append(chunk, got);
  }
  SDL_RWclose(stream);
  result.ok = true;
  return result;
}

#if defined(__ANDROID__)
// Inside the app package: SDL reads the asset; packages hold only regular files.
FileRead openAndRead(const std::filesystem::path& folder, std::string_view relative, std::size_t maxBytes) {
  const std::string path = (folder / std::string(relative)).generic_string();
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) return refused(path + " cannot be read: " + SDL_GetError());
  const Sint64 size = SDL_RWsize(stream);
  // SDL gives a negative size when it cannot tell; that passes here and leaves the cap to readAll.
  if (size > static_cast<Sint64>(maxBytes)) {
    SDL_RWclose(stream);
    return refused(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  }
  return readAll(stream, path, maxBytes);
}
#else
FileRead openAndRead(const std::filesystem::path& folder, std::string_view relative, std::size_t maxBytes) {
  const std::filesystem::path full = confinedPath(folder, relative);
  const std::string name = (folder / std::string(relative)).string();
  if (full.empty()) return refused(name + " lies outside its folder " + folder.string());
  // Non-blocking, so that opening a FIFO returns at once; the type check below refuses it.
  const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return refused(name + " cannot be read: " + std::strerror(errno));
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer concerns the very file that is read
  // below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refused(name + " is not a regular file");
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return refused(name + " is larger than " + std::to_string(maxBytes) + " bytes");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return refused(name + " cannot be read: " + std::strerror(errno));
  }
  // SDL_TRUE makes the stream own the FILE, which owns the descriptor, so the single close in
  // readAll releases all three.
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
  if (!stream) {
    std::fclose(file);
    return refused(name + " cannot be read: " + SDL_GetError());
  }
  return readAll(stream, name, maxBytes);
}
#endif

}  // namespace

// Compares whole path steps, not characters: with the base /data/game, the path /data/game2/x
// fails at "game2", where a string prefix test would let it through. The last steps need not
// exist, so a missing file is reported by the open instead.
std::filesystem::path confinedPath(const std::filesystem::path& folder, std::string_view relative) {
  namespace fs = std::filesystem;
  if (!plainRelative(relative)) return {};
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return {};
  fs::path full = fs::weakly_canonical(base / std::string(relative), ec);
  if (ec) return {};
  auto b = base.begin();
  auto f = full.begin();
  for (; b != base.end(); ++b, ++f) {
    if (f == full.end() || *b != *f) return {};
  }
  return full;
}

FileRead readCheckedFile(const std::filesystem::path& folder, std::string_view relative, std::size_t maxBytes) {
  // Gives a malformed path its own message, and covers the Android branch, which does not call
  // confinedPath.
  if (!plainRelative(relative)) {
    std::string error = "'";
    error.append(relative).append("' is not a plain path inside ").append(folder.string());
    return refused(std::move(error));
  }
  return openAndRead(folder, relative, maxBytes);
}

}  // namespace engine
