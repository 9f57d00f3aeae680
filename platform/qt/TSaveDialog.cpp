#include "TSaveDialog.h"

#include "QtText.h"
#include "SaveDialogState.h"
#include "TFormWindow.h"

#include <QDir>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every thread Qt starts needs a descriptor for its event loop's wake-up, and a thread that finds
// none takes the whole program down (GLib aborts). Made, the dialog starts one for its file model
// and keeps a few descriptors (that wake-up, the model's watch on the folder; the folder being
// listed and the file saved to need one each for a moment). Qt's painting also starts helper
// threads for large fills, up to eight, and starts them again after they have idled: the dialog
// must leave room for those. With fewer to spare, the dialog fails instead, as a dialog may:
// silently.
constexpr int kDescriptorsForADialog = 4 + 8;

bool DescriptorsToSpare(int count)
{
    std::vector<int> held;
    while (static_cast<int>(held.size()) < count) {
        const int fd =
            held.empty() ? open("/dev/null", O_RDONLY | O_CLOEXEC) : fcntl(held.front(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) break;
        held.push_back(fd);
    }
    for (const int fd : held) close(fd);
    return static_cast<int>(held.size()) == count;
}

// Qt holds a file name as text. A path whose bytes are not text in the file-name encoding does
// not survive that: Qt lists no such entry, and a dialog set to show such a folder shows
// "Computer" instead, where a bare name would go under the root folder.
bool QtCarries(const std::string& path)
{
    return FileNameFromQt(FileNameToQt(path)) == path;
}

bool ShowableFolder(const std::string& path)
{
    struct stat status {};
    return !path.empty() && path.front() == '/' && QtCarries(path) && stat(path.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

// Where the dialog opens before any name has been chosen: the current folder, where it can be
// shown, else the home folder (also when the current one has been deleted), else the root.
QString StartFolder()
{
    std::string current;
    if (char* path = getcwd(nullptr, 0)) {
        current = path;
        std::free(path);
    }
    if (ShowableFolder(current)) return FileNameToQt(current);
    if (const char* home = std::getenv("HOME"); home && ShowableFolder(home)) return FileNameToQt(home);
    return QStringLiteral("/");
}

}  // namespace

TSaveDialog::TDialog::~TDialog()
{
    delete widget.data();
}

void TSaveDialog::TDialog::Prepare(TSaveDialog& component)
{
    Make(component);
}

TSaveDialog::TDialog& TSaveDialog::TDialog::Make(TSaveDialog& component)
{
    if (!component.dialog_) component.dialog_ = std::make_shared<TDialog>();
    TDialog& state = *component.dialog_;
    if (!state.widget.isNull() || !DescriptorsToSpare(kDescriptorsForADialog)) return state;
    state.widget = new SaveFileDialog(TFormWindow::ActiveOrMain());
    state.widget->setIconProvider(&state.icons);
    return state;
}

bool TSaveDialog::Execute()
{
    TDialog& state = TDialog::Make(*this);
    QWidget* over = TFormWindow::ActiveOrMain();
    if (!state.widget) return false;
    SaveFileDialog& dialog = *state.widget;
    if (dialog.parentWidget() != over) dialog.setParent(over, dialog.windowFlags());

    // Each time it opens as a new one would: on the last name chosen, else empty where it began.
    // And in the list view, Windows' default for this dialog. Qt's detail view would cost memory
    // with every Save: each paint of its header puts a new pixmap into the pixmap cache, under a
    // key that is never asked for again.
    dialog.setViewMode(QFileDialog::List);
    const bool carried = !FileName.empty() && QtCarries(FileName);
    if (carried && ShowableFolder(FileName.substr(0, FileName.find_last_of('/') + 1))) {
        dialog.selectFile(FileNameToQt(FileName));
    } else {
        // A last name whose folder has gone, or that Qt cannot carry, is never put into another
        // folder: a folder that has gone keeps the whole path in the name field, and a name Qt
        // cannot carry is left out.
        dialog.setDirectory(StartFolder());
        dialog.SetName(carried ? FileNameToQt(FileName) : QString());
    }

    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!state.widget) return false;
    dialog.ReleaseWindow();
    if (!accepted) return false;
    FileName = FileNameFromQt(dialog.Chosen());
    return true;
}
