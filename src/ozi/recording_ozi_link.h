// A fake OziExplorer link for tests: answers the probe as told and records every call.
#pragma once

#include <string>
#include <vector>

#include "ozi/ozi_link.h"

namespace brellum::ozi {

class RecordingOziLink : public OziLink {
 public:
  struct LoadRequest {
    std::int32_t trackSlot;
    std::string fileName;
    bool operator==(const LoadRequest&) const = default;
  };

  explicit RecordingOziLink(std::int32_t probeResult = 0) : probeResult_(probeResult) {}

  std::int32_t oziFindOzi() override {
    ++findCalls;
    return probeResult_;
  }
  void oziLoadTRKfile(std::int32_t trackSlot, const std::string& fileName) override {
    loads.push_back({trackSlot, fileName});
  }
  void oziCloseApi() override { ++closeCalls; }

  int findCalls = 0;
  int closeCalls = 0;
  std::vector<LoadRequest> loads;

 private:
  std::int32_t probeResult_;
};

}  // namespace brellum::ozi
