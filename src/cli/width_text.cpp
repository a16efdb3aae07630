#include "cli/width_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace brellum::cli {
namespace {

// Metres in one of each unit; the mile, nautical mile and foot as defined exactly.
constexpr std::array<std::pair<std::string_view, double>, 6> kUnits{
    {{"", 1.0}, {"m", 1.0}, {"km", 1000.0}, {"mi", 1609.344}, {"nmi", 1852.0}, {"ft", 0.3048}}};

}  // namespace

std::optional<double> WidthInMetres(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
  for (const auto& [name, metres] : kUnits)
    if (unit == name) return value * metres;
  return std::nullopt;
}

}  // namespace brellum::cli
