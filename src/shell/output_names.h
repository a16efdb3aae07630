// The names a job writes to, checked before anything is written: no output may replace
// the input track (the user's data, with no way back) or another output of the same
// job, whether by the same name, a symbolic link or a hard link (on Windows also a name
// that differs in case or is a short name), and no output may be a folder.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace brellum::shell {

// A file that a job reads or writes, and what it is to the user ("corridor file",
// "SVG picture", "input track").
struct NamedFile {
  std::string What;
  std::string Name;  // UTF-8
};

// Raises errors::Error naming both files for the first output that is the input or an
// output before it: "The GeoJSON '…' would replace the corridor file '…': give the
// GeoJSON a name of its own". Outputs with empty names are not asked for and pass.
void RefuseOutputsThatReplace(const NamedFile& input, std::span<const NamedFile> outputs);

// Raises errors::Error for an output that names a folder: "'…/outdir' is a folder: give
// the corridor file a name".
void RefuseFolderAsOutput(const NamedFile& output);

// The same, and errors::Error "The folder of the GPX file '…' does not exist" for an
// output whose folder is missing, so that nothing is left half done for want of it.
void RefuseUnwritableOutput(const NamedFile& output);

// Runs `write`, which writes the output; its errors::Error comes out naming the output:
// "The GPX file '…' could not be written: <cause>".
void WriteOutput(const NamedFile& output, const std::function<void()>& write);

}  // namespace brellum::shell
