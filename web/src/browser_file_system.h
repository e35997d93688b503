// The page's files as the codec and the window's rules see them: a name
// for each file the user chose in the browser's open dialog, and outputs
// written into the page's own staging storage, which the page hands over
// once they are complete (a save picker or a download). The bytes stay in
// the browser; they are read and written through browser_library.js.
//
// A browser gives no folders and no paths, only each chosen file's own
// name; two files of one name chosen from different folders are told apart
// by the second one's taking the first free name of the window's proposals
// ("holiday-2.bmp"). An output, once complete, takes its name here, as a
// saved file does on a disk, and reads back like a chosen file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "files/file_io.h"

namespace velmic {

class BrowserFileSystem final : public FileSystem {
public:
    // The file the open dialog gave, by the page's number for it: the name
    // it goes by from now on.
    std::string admitChosen(int file);
    // The page's number for the named file, chosen or written, if any.
    std::optional<int> fileNumber(const std::string& name) const;
    // Takes name for an output that is complete.
    void admitOutput(const std::string& name, int file, std::int64_t size);

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;
    bool nameTaken(const std::string& name) override;
    // A name leads to one file only.
    bool sameFile(const std::string& first, const std::string& second) override;

private:
    struct Entry {
        int file = 0;
        std::int64_t size = 0;
        // When the file last changed, for a chosen one; a file chosen again
        // keeps its name. None for an output.
        std::optional<double> modified;
    };
    std::map<std::string, Entry> m_entries;
};

// The cause of a failure the page reported as a negative number.
SystemError pageFailureCause(double failure);

}  // namespace velmic
