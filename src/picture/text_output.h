// Text that a file writer produces piece by piece: gathered into a string, or passed on
// to the file in chunks of about 64 KiB as it grows, so that an export of millions of
// points never sits in memory whole. The file is written through platform::ReplacingFile:
// it replaces its target only when complete, and a failure on the way (a write error,
// or an exception from the writer itself) leaves an earlier file whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace brellum::picture {

class TextOutput {
 public:
  TextOutput& operator<<(std::string_view text);
  TextOutput& operator<<(char c);
  // `value` with exactly `decimals` decimals, as AppendDecimals writes it.
  void AppendDecimals(double value, int decimals);

 private:
  friend std::string TextOf(const std::function<void(TextOutput&)>& write);
  friend void WriteTextFile(const std::string& name, const std::function<void(TextOutput&)>& write);

  explicit TextOutput(platform::ReplacingFile* file) : file_(file) {}
  void PassOnWhenFull();
  void PassOn();

  platform::ReplacingFile* file_;  // null: the text is gathered in pending_
  std::string pending_;
};

// The whole text that `write` produces.
std::string TextOf(const std::function<void(TextOutput&)>& write);

// Writes the text that `write` produces as the file `name` (UTF-8), in chunks.
void WriteTextFile(const std::string& name, const std::function<void(TextOutput&)>& write);

}  // namespace brellum::picture
