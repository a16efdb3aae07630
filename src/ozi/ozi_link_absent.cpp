/*
 * Gives every caller a new AbsentOziLink, without looking for any library.
 */
#include "ozi/ozi_link.h"

namespace brellum::ozi {

std::unique_ptr<OziLink> OpenOziLink() { return std::make_unique<AbsentOziLink>(); }

}  // namespace brellum::ozi
