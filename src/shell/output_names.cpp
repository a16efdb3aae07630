#include "shell/output_names.h"

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"

namespace brellum::shell {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

void RefuseReplacing(const NamedFile& output, const NamedFile& earlier) {
  if (earlier.Name.empty() ||
      !platform::IsSameFile(platform::PathFromUtf8(output.Name), platform::PathFromUtf8(earlier.Name)))
    return;
  throw errors::Error("The " + output.What + " " + Quoted(output.Name) + " would replace the " + earlier.What + " " +
                      Quoted(earlier.Name) + ": give the " + output.What + " a name of its own");
}

}  // namespace

void RefuseOutputsThatReplace(const NamedFile& input, std::span<const NamedFile> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].Name.empty()) continue;
    RefuseReplacing(outputs[i], input);
    for (std::size_t earlier = 0; earlier < i; ++earlier) RefuseReplacing(outputs[i], outputs[earlier]);
  }
}

void RefuseFolderAsOutput(const NamedFile& output) {
  const bool endsInSeparator = !output.Name.empty() && platform::IsFolderSeparator(output.Name.back());
  if (endsInSeparator || platform::DirectoryExists(platform::PathFromUtf8(output.Name)))
    throw errors::Error(Quoted(output.Name) + " is a folder: give the " + output.What + " a name");
}

}  // namespace brellum::shell
