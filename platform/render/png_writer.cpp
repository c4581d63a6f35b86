/*
 * Checks the buffer size, flips the rows and hands the result to stb_image_write, reporting
 * failure through the return value and `error`.
 */
#include "platform/render/png_writer.h"

#include <cerrno>
#include <cstring>

// Kept private to this file so that no other module's copy of stb_image_write can clash with it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  // Widening to size_t before multiplying keeps large sizes from overflowing int; the check also
  // keeps the row copies below inside the buffer.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels but holds " +
            std::to_string(rgba.size()) + " bytes";
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> topDown(rgba.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 takes source row 2, which turns bottom-up into top-down.
    std::memcpy(topDown.data() + static_cast<std::size_t>(y) * stride,
                rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
  }
  // Cleared so that a non-zero value after a failure cannot be left over from an earlier call.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride))) {
    error = errno ? std::strerror(errno) : "the PNG writer failed";
    return false;
  }
  return true;
}

}  // namespace engine
