// Writes RGBA8 pixels to a PNG file (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds width * height * 4 bytes, bottom row first (as GL reads them); the file is written
// top row first. False with `error` set when the size is wrong or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
