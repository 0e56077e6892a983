// OutputFile -- files that a run writes whole: a report is either there in
// full or not at all, and an earlier one survives a run that fails.
#ifndef TESSAREL_HARNESS_OUTPUT_FILE_H
#define TESSAREL_HARNESS_OUTPUT_FILE_H

#include <string>

// Writes `content` to a temporary file beside `path` and renames it into
// place. False with "cannot write PATH (reason)" in `error` when anything
// fails; the temporary file is then removed and `path` left as it was.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string& error);

#endif
