// Systems without version resources: the same fields, compiled in.
#include "shell/version_info.h"
#include "shell/version_text.h"

namespace brellum::shell {

std::string GetVersionText() {
  return FormatVersionText((BRELLUM_VERSION_MAJOR << 16) | BRELLUM_VERSION_MINOR,
                           (BRELLUM_VERSION_PATCH << 16) | BRELLUM_VERSION_TWEAK, BRELLUM_FILE_FLAGS,
                           BRELLUM_FILE_FLAGS_MASK);
}

}  // namespace brellum::shell
