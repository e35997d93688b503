// Where an output goes: a name that is new, or an existing file that it
// replaces, found through whatever links the name passes so that the
// kernel's own checks decide what may be written.
#pragma once

#include <sys/stat.h>

#include <string>

#include "file_descriptor_posix.h"
#include "files/file_io.h"

namespace velmic::detail {

struct OutputTarget {
    FileDescriptor folder;  // the folder the output is put in
    std::string entry;      // its name in that folder
    // The file it replaces, held open for writing as proof that it may be,
    // and so that it can be known again at the end; not valid for a new name.
    FileDescriptor existing;
    struct stat existingStatus {};

    bool replaces() const { return existing.valid(); }
};

// Ready with target filled in, NameTaken when replacing is not allowed and
// something has the name, or Failed.
OutputStatus findOutputTarget(const std::string& name, Replace replace, OutputTarget& target);

// Whether name still leads to the file the target replaces, and that file
// still has its place in the target's folder.
bool stillLeadsTo(const std::string& name, const OutputTarget& target);

// Whether the folder part of name still leads to the folder the target
// puts its output in: a folder moved or replaced since would leave the
// output somewhere the user did not name.
bool stillInFolder(const std::string& name, const OutputTarget& target);

// Opens a folder by a name of any length, for reading where it may be read.
FileDescriptor openFolder(const std::string& name);

// The name in /proc by which the kernel opens what a descriptor of this
// process has open.
std::string descriptorLink(int fd);

// The folder part of a name ("." for a bare name) and the last part.
std::string folderOf(const std::string& name);
std::string baseNameOf(const std::string& name);

}  // namespace velmic::detail
