/*
 * Builds the readable type names and error texts used in logs, and throws the range error for
 * checkedAt.
 */
#include "platform/core/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string demangle(const char* mangled) {
  int status = 0;
  // The demangler returns malloc'd memory, hence std::free as the deleter; on failure the mangled
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

std::string demangledName(const std::type_info& type) { return demangle(type.name()); }
std::string demangledName(std::type_index type) { return demangle(type.name()); }

const char* errorKindName(const std::exception& error) {
  if (dynamic_cast<const MissingReferenceError*>(&error)) return "MissingReferenceError";
  if (dynamic_cast<const IndexOutOfRangeError*>(&error)) return "IndexOutOfRangeError";
  // Anything else lands here, a plain EngineError included.
  return "Exception";
}

void throwIndexOutOfRange(std::size_t index, std::size_t size) {
  // checkedAt passes -1 cast to size_t for a negative index, since the unsigned parameter cannot
  // carry the sign.
  const std::string shown = index == static_cast<std::size_t>(-1) ? std::string("negative") : std::to_string(index);
  throw IndexOutOfRangeError("Index was outside the bounds of the array (index " + shown + ", size " +
                             std::to_string(size) + ")");
}

}  // namespace engine
