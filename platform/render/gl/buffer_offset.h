// GL names a byte offset into the bound buffer as a pointer (vertex attributes, index ranges).
// The integer-to-pointer cast is the API's idiom; it lives here once.
#pragma once

#include <cstddef>

namespace engine::gl {

inline const void* bufferOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace engine::gl
