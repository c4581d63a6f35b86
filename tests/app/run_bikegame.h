// Runs the real bikegame executable, as a player, a script or CI would.
#pragma once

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
