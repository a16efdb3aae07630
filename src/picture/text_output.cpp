/*
 * Collects each piece in one pending string and hands it to the file, where there is one, once it
 * has reached the chunk size. What remains at the end needs a last PassOn before Commit.
 */
#include "picture/text_output.h"

#include "picture/number_text.h"

namespace brellum::picture {
namespace {

constexpr std::size_t kChunk = 64 * 1024;  // bytes

}  // namespace

TextOutput& TextOutput::operator<<(std::string_view text) {
  pending_ += text;
  PassOnWhenFull();
  return *this;
}

TextOutput& TextOutput::operator<<(char c) {
  pending_ += c;
  PassOnWhenFull();
  return *this;
}

void TextOutput::AppendDecimals(double value, int decimals) {
  picture::AppendDecimals(pending_, value, decimals);
  PassOnWhenFull();
}

void TextOutput::PassOnWhenFull() {
  // Checked after the append, so one long piece goes out whole, beyond kChunk.
  if (pending_.size() >= kChunk) PassOn();
}

void TextOutput::PassOn() {
  if (file_ == nullptr) return;
  file_->Write(pending_);
  pending_.clear();
}

std::string TextOf(const std::function<void(TextOutput&)>& write) {
  TextOutput out(nullptr);
  write(out);
  return std::move(out.pending_);
}

void WriteTextFile(const std::string& name, const std::function<void(TextOutput&)>& write) {
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  TextOutput out(&file);
  write(out);
  // The tail below kChunk is still pending here.
  out.PassOn();
  file.Commit();
}

}  // namespace brellum::picture
