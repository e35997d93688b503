// The window's four file dialogs as the rules see them: what each asks,
// and the name each opens with.
#pragma once

#include <optional>
#include <string>

namespace velmic {

class WindowServices;

// Texts in UTF-8.
struct FileDialogSetup {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    std::string title;
    std::string filter;         // empty: every file
    std::string defaultSuffix;  // added to a typed name that has none; empty: nothing added
    // The platform's own question before an existing file is chosen to be
    // replaced; No leaves the dialog open.
    bool askBeforeReplacing = false;

    bool operator==(const FileDialogSetup& other) const {
        return purpose == other.purpose && title == other.title && filter == other.filter &&
               defaultSuffix == other.defaultSuffix && askBeforeReplacing == other.askBeforeReplacing;
    }
};

// A file dialog that lives as long as the window and opens with the file
// name last chosen in it, or, before any was, with the name proposed.
class FileDialog {
public:
    explicit FileDialog(FileDialogSetup setup) : m_setup(std::move(setup)) {}

    std::optional<std::string> run(WindowServices& services, const std::string& proposedName = {});
    // A name chosen another way, as if the dialog had returned it.
    std::string take(const std::string& name);

    const FileDialogSetup& setup() const { return m_setup; }

private:
    FileDialogSetup m_setup;
    std::string m_fileName;
};

// The window's four dialogs.
FileDialogSetup openPictureDialogSetup();
FileDialogSetup openDialogSetup();
FileDialogSetup savePictureDialogSetup();
FileDialogSetup saveDialogSetup();

}  // namespace velmic
