#include "platform/core/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

const char* errorKindName(const std::exception& error) {
  if (dynamic_cast<const MissingReferenceError*>(&error)) return "MissingReferenceError";
  if (dynamic_cast<const IndexOutOfRangeError*>(&error)) return "IndexOutOfRangeError";
  return "Exception";
}

void throwIndexOutOfRange(std::size_t index, std::size_t size) {
  const std::string shown = index == static_cast<std::size_t>(-1) ? std::string("negative") : std::to_string(index);
  throw IndexOutOfRangeError("Index was outside the bounds of the array (index " + shown + ", size " +
                             std::to_string(size) + ")");
}

}  // namespace engine
