// Thousands of Saves in one running program, on Qt's offscreen platform, through the real menu
// command, dialog and error box: failures and successes in turn leave no window behind, and
// neither descriptors nor memory pile up.
// Usage: app_load_tests [gtest options] [--saves=N]   (N defaults to 2000)

#include "uFormMain.h"

#include "ModalDriver.h"
#include "OpenDescriptorCount.h"
#include "RunMenuCommand.h"
#include "TApplication.h"
#include "TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

#include <gtest/gtest.h>
#include <valgrind/valgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int saveCount = 2000;

// Enough Saves for Qt to have opened and loaded what it does on first use: fonts, icons, the
// dialog's helpers.
constexpr int kWarmUpSaves = 8;
constexpr long kGrowthLimitKilobytes = 1024;
const std::string kContent = "content to keep";

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(std::strlen("VmRSS:")));
    }
    ADD_FAILURE() << "no VmRSS in /proc/self/status";
    return 0;
}

// Under valgrind, and in the AddressSanitizer build, most of the resident memory is theirs: the
// shadow of ours, and freed blocks held back to catch late uses.
bool ResidentMemoryIsOurs()
{
#ifdef __SANITIZE_ADDRESS__
    return false;
#else
    return RUNNING_ON_VALGRIND == 0;
#endif
}

// The kinds of Save that take turns, a failing one after each that succeeds.
enum class Kind { NewFile, MissingFolder, FileWithContent, ReadOnlyFile };
constexpr Kind kTurns[] = {Kind::NewFile, Kind::MissingFolder, Kind::FileWithContent, Kind::ReadOnlyFile};

class SaveLoad : public testing::Test {
protected:
    SaveLoad()
    {
        WriteFile(readOnly, kContent);
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    // One Save of that kind, from the menu command to the acknowledged box. False once anything
    // has gone wrong (and been recorded), so that one fault does not repeat thousands of times.
    bool Save(Kind kind)
    {
        std::string path;
        QString expectedBox;
        switch (kind) {
        case Kind::NewFile:
            path = created;
            fs::remove(path);
            break;
        case Kind::MissingFolder:
            path = missing;
            expectedBox = "Invalid filename.";
            break;
        case Kind::FileWithContent:
            path = emptied;
            WriteFile(path, kContent);
            break;
        case Kind::ReadOnlyFile:
            path = readOnly;
            expectedBox = "File access denied.";
            break;
        }

        QString shown;
        std::vector<ModalDriver::Step> steps{[&path](QWidget& modal) {
            ASSERT_NE(qobject_cast<QFileDialog*>(&modal), nullptr) << "expected the save dialog";
            TypeFileName(modal, QString::fromStdString(path));
            Press(modal, Qt::Key_Return);
        }};
        if (!expectedBox.isEmpty()) {
            steps.push_back([&shown](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                ASSERT_NE(box, nullptr) << "expected an error box";
                shown = box->text();
                Press(modal, Qt::Key_Return);
            });
        }
        {
            ModalDriver driver(std::move(steps));
            EXPECT_TRUE(RunMenuCommand(*Form1, "s1"));
            EXPECT_TRUE(driver.Done()) << "Save " << saves + 1;
        }

        if (expectedBox.isEmpty()) {
            EXPECT_TRUE(fs::exists(path) && fs::file_size(path) == 0) << path << " is not an empty file";
        } else {
            EXPECT_EQ(shown, expectedBox);
            if (shown == expectedBox) ++failuresAcknowledged;
        }
        EXPECT_FALSE(fs::exists(dir / "missing"));
        EXPECT_EQ(ReadFile(readOnly), kContent);
        // Nothing of the Save is left open: no dialog, no box, no list of the dialog's.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ++saves;
        return !HasFailure();
    }

    TempDir dir;
    const std::string created = dir / "created.txt";
    const std::string emptied = dir / "emptied.txt";
    const std::string readOnly = dir / "read-only.txt";
    const std::string missing = dir / "missing/file.txt";
    int saves = 0;
    int failuresAcknowledged = 0;
};

TEST_F(SaveLoad, ThousandsOfSavesLeaveNoWindowDescriptorOrMemoryBehind)
{
    for (int i = 0; i < kWarmUpSaves; ++i) {
        if (!Save(kTurns[i % 4])) return;
    }
    const int descriptorsBefore = OpenDescriptorCount();
    const long residentBefore = ResidentKilobytes();
    saves = 0;
    failuresAcknowledged = 0;

    for (int i = 0; i < saveCount; ++i) {
        if (!Save(kTurns[i % 4])) break;
    }

    // The dialog's file model lists folders on a thread of Qt's, which may hold one open a moment
    // longer, the more so on a busy machine under valgrind; a descriptor left behind stays.
    int descriptorsAfter = OpenDescriptorCount();
    QElapsedTimer settling;
    settling.start();
    while (descriptorsAfter != descriptorsBefore && settling.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
        descriptorsAfter = OpenDescriptorCount();
    }
    const long residentAfter = ResidentKilobytes();
    const bool judged = ResidentMemoryIsOurs();
    std::printf("saves: %d, failures acknowledged: %d\n", saves, failuresAcknowledged);
    std::printf("open descriptors: %d before, %d after\n", descriptorsBefore, descriptorsAfter);
    std::printf("resident memory: %ld kB before, %ld kB after (%+ld kB)%s\n", residentBefore, residentAfter,
                residentAfter - residentBefore, judged ? "" : ", not judged: it is mostly the checker's");
    std::fflush(stdout);

    EXPECT_EQ(saves, saveCount);
    EXPECT_EQ(failuresAcknowledged, saveCount / 2);
    EXPECT_EQ(descriptorsAfter, descriptorsBefore);
    if (judged) {
        EXPECT_LT(residentAfter - residentBefore, kGrowthLimitKilobytes);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            EXPECT_EQ(window->windowTitle().toStdString(), Form1->Caption) << window->metaObject()->className() << " left open";
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--saves=", 8) == 0 && std::atoi(argv[i] + 8) > 0) {
            saveCount = std::atoi(argv[i] + 8);
        } else {
            std::fprintf(stderr, "usage: %s [gtest options] [--saves=N]\n", argv[0]);
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    const int result = RUN_ALL_TESTS();
    // Shuts down as the program does: a terminated application's Run frees its forms and Qt.
    Application->Terminate();
    Application->Run();
    return result;
}
