// The link to OziExplorer through its API library: probe for a running OziExplorer,
// ask it to load a track file into a track slot, release the link.
//
// On Windows the library oziapi.dll is bound at run time; without it, or without one of
// its three functions, the link behaves as when OziExplorer is not found. On other
// systems OziExplorer is always absent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brellum::ozi {

class OziLink {
 public:
  virtual ~OziLink() = default;
  // 0 when OziExplorer is present, any other value when it is not.
  virtual std::int32_t oziFindOzi() = 0;
  // Asks OziExplorer to load the named file (UTF-8, passed on as typed) into a slot.
  virtual void oziLoadTRKfile(std::int32_t trackSlot, const std::string& fileName) = 0;
  virtual void oziCloseApi() = 0;
};

// A link that reports OziExplorer absent and ignores the other two calls.
class AbsentOziLink : public OziLink {
 public:
  std::int32_t oziFindOzi() override { return 1; }
  void oziLoadTRKfile(std::int32_t, const std::string&) override {}
  void oziCloseApi() override {}
};

// The platform's link: the API library's on Windows, an absent one elsewhere.
std::unique_ptr<OziLink> OpenOziLink();

}  // namespace brellum::ozi
