// A value kept in its bytes, without alignment: a field of a packed record that can still
// be bound by reference. A double in a record packed to 4 bytes is not 8-aligned, and a
// reference to it (as every `const T&` parameter takes one) is undefined behaviour; this
// one reads and writes as the value it holds, bit for bit.
#pragma once

#include <array>
#include <bit>

namespace brellum::geo {

template <typename T>
class Unaligned {
 public:
  // Implicit both ways, so that the field is used as the value it holds.
  constexpr Unaligned(T value = {}) : bytes_(std::bit_cast<Bytes>(value)) {}
  constexpr operator T() const { return std::bit_cast<T>(bytes_); }

 private:
  using Bytes = std::array<unsigned char, sizeof(T)>;
  Bytes bytes_;
};

}  // namespace brellum::geo
