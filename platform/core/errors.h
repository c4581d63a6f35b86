// The engine's error model.
//
// Game code raises no errors of its own. Touching an empty reference throws MissingReferenceError
// and a table index outside its range throws IndexOutOfRangeError; the engine catches both at the
// boundary of the hook that was running (lifecycle hook, callback, routine step, event response),
// logs them, and runs on.
#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MissingReferenceError : public EngineError {
 public:
  using EngineError::EngineError;
};

class IndexOutOfRangeError : public EngineError {
 public:
  using EngineError::EngineError;
};

// Readable name of a C++ type ("engine::Transform").
std::string demangledName(const std::type_info& type);
std::string demangledName(std::type_index type);

// Name of the error class for the log ("MissingReferenceError", "IndexOutOfRangeError", ...).
const char* errorKindName(const std::exception& error);

[[noreturn]] void throwIndexOutOfRange(std::size_t index, std::size_t size);

// Checked element access for any random-access container, with a signed or unsigned index.
template <class Container, std::integral Index>
decltype(auto) checkedAt(Container& table, Index index) {
  if constexpr (std::is_signed_v<Index>) {
    if (index < 0) throwIndexOutOfRange(static_cast<std::size_t>(-1), table.size());
  }
  if (static_cast<std::size_t>(index) >= table.size())
    throwIndexOutOfRange(static_cast<std::size_t>(index), table.size());
  return table[static_cast<std::size_t>(index)];
}

}  // namespace engine
