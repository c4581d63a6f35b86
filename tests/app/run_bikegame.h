// Runs the real bikegame executable, as a player, a script or CI would.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Exit status of `bikegame <arguments>`, with its output thrown away.
inline int runBikegame(const std::string& arguments, const std::string& environment = "") {
  const std::string command = environment + " " + BIKEGAME_EXE + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts `bikegame <arguments>` in the background with its output thrown away, for a test that
// stops or kills it: its process id, or -1 when it could not be started.
inline pid_t spawnBikegame(std::vector<std::string> arguments) {
  std::string exe = BIKEGAME_EXE;
  std::vector<char*> argv = {exe.data()};
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A path in the temporary folder that no other test process uses.
inline std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("bikegame_app_test_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The trace's lines, parsed (a malformed line throws).
inline std::vector<nlohmann::json> readTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(readText(path));
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}
