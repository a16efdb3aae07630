#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "platform/regional_settings.h"

namespace brellum {
namespace {

// The first character between two conversions of a strftime format ("%d.%m.%Y" gives '.').
char SeparatorInFormat(const char* format, char fallback) {
  if (format == nullptr) return fallback;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c == '%') {
      if (c[1] == '\0') break;
      ++c;
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(*c);
    return u < 0x80 && u != ' ' ? *c : fallback;
  }
  return fallback;
}

char SingleByte(const char* text, char fallback) {
  return text != nullptr && std::strlen(text) == 1 ? text[0] : fallback;
}

}  // namespace

RegionalSettings ReadRegionalSettings() {
  std::setlocale(LC_ALL, "");
  RegionalSettings settings;
  settings.DecimalSeparator = SingleByte(nl_langinfo(RADIXCHAR), '.');
  settings.DateSeparator = SeparatorInFormat(nl_langinfo(D_FMT), '/');
  settings.TimeSeparator = SeparatorInFormat(nl_langinfo(T_FMT), ':');
  return settings;
}

}  // namespace brellum
