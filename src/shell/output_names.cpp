/*
 * Checks output names against the input, each other and the folders on disk, and puts the output's
 * name into write errors. The checks only raise errors and change nothing, so they have to run
 * before the first write to be of use. Files are compared by identity on disk, not by the text of
 * their names.
 */
#include "shell/output_names.h"

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"

namespace brellum::shell {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// An empty earlier name stands for a file not asked for and cannot clash.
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
    // Comparing only with earlier outputs covers each pair once: the third output is checked
    // against the first and second.
    for (std::size_t earlier = 0; earlier < i; ++earlier) RefuseReplacing(outputs[i], outputs[earlier]);
  }
}

void RefuseFolderAsOutput(const NamedFile& output) {
  // A name such as "out/" is refused even when no such folder exists, since it leaves no file name
  // to write to.
  const bool endsInSeparator = !output.Name.empty() && platform::IsFolderSeparator(output.Name.back());
  if (endsInSeparator || platform::DirectoryExists(platform::PathFromUtf8(output.Name)))
    throw errors::Error(Quoted(output.Name) + " is a folder: give the " + output.What + " a name");
}

void RefuseUnwritableOutput(const NamedFile& output) {
  RefuseFolderAsOutput(output);
  // A name without a folder is in the current one.
  const std::filesystem::path folder = platform::PathFromUtf8(output.Name).parent_path();
  // For a plain "x.plt" the parent path is empty, and testing that for existence would refuse a
  // valid name.
  if (!folder.empty() && !platform::DirectoryExists(folder))
    throw errors::Error("The folder of the " + output.What + " " + Quoted(output.Name) + " does not exist");
}

void WriteOutput(const NamedFile& output, const std::function<void()>& write) {
  try {
    write();
  } catch (const errors::Error& e) {
    // Only errors::Error gets the output's name added; other exceptions pass through unchanged.
    throw errors::Error("The " + output.What + " " + Quoted(output.Name) + " could not be written: " + e.what());
  }
}

}  // namespace brellum::shell
