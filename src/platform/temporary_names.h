// The names of the temporary files being written, for a handler that runs on an
// interruption (a signal, a console control event) to remove them. Only lock-free
// atomics are touched, so the handler may read them at any moment; a name's characters
// must stay in place while it is remembered.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace brellum::platform {

template <typename Char>
class TemporaryNames {
 public:
  void Remember(const Char* name) {
    for (auto& slot : slots_) {
      const Char* empty = nullptr;
      if (slot.compare_exchange_strong(empty, name)) return;
    }
  }
  void Forget(const Char* name) {
    for (auto& slot : slots_) {
      const Char* expected = name;
      if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
  }
  template <typename Remove>
  void RemoveAll(Remove remove) const {
    for (const auto& slot : slots_)
      if (const Char* name = slot.load()) remove(name);
  }

 private:
  // More files than this at once are written by no Brellum program.
  std::array<std::atomic<const Char*>, 8> slots_{};
};

}  // namespace brellum::platform
