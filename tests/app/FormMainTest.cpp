// The main window in-process, on Qt's offscreen platform: built from its layout, and Save
// driven through the real dialog and error box.

#include "uFormMain.h"

#include "CaseName.h"
#include "EAbort.h"
#include "EInOutError.h"
#include "ModalDriver.h"
#include "ReportCase.h"
#include "RunMenuCommand.h"
#include "TApplication.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSaveDialog.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// The main form's window, as Qt lists it: the one top-level widget shown before any test runs.
QWidget* mainWindow = nullptr;
QWidget& Window() { return *mainWindow; }

// Chooses Save from the menu bar, as a click on it does.
void ChooseSave()
{
    ASSERT_TRUE(RunMenuCommand(*Form1, "s1"));
}

ModalDriver::Step Answer(const QString& path)
{
    return [path](QWidget& modal) {
        ASSERT_NE(qobject_cast<QFileDialog*>(&modal), nullptr) << "expected the save dialog";
        TypeFileName(modal, path);
        Press(modal, Qt::Key_Return);
    };
}

ModalDriver::Step Cancel()
{
    return [](QWidget& modal) { Press(modal, Qt::Key_Escape); };
}

// What an error box showed, and how it looked.
struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    int boxesUp = 0;
};

ModalDriver::Step Acknowledge(Box& seen)
{
    return [&seen](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << "expected an error box";
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) && window->isVisible()) ++seen.boxesUp;
        }
        Press(modal, Qt::Key_Return);
    };
}

// No test leaves a window behind but the main form.
void ExpectOnlyTheMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            EXPECT_EQ(window, &Window()) << window->metaObject()->className() << " left open";
        }
    }
}

class FormMain : public testing::Test {
protected:
    void TearDown() override { ExpectOnlyTheMainWindow(); }
    TempDir dir;
};

TEST_F(FormMain, IsBuiltFromItsLayout)
{
    EXPECT_EQ(Form1->Name, "Form1");
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Window().windowTitle(), "Quorvel IDE v1.0");
    // Offscreen there is no window manager and no frame: the window itself has the outer size.
    EXPECT_EQ(Window().geometry(), QRect(416, 232, 555, 477));
    EXPECT_EQ(Window().palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(Window().autoFillBackground());
    EXPECT_EQ(Window().font().pixelSize(), 11);
    EXPECT_EQ(Form1->Font.Name, "MS Sans Serif");
    ASSERT_NE(Form1->Menu, nullptr);
    EXPECT_EQ(Form1->Menu, Form1->MainMenu1);
    ASSERT_EQ(Form1->MainMenu1->Items.size(), 1u);
    EXPECT_EQ(Form1->MainMenu1->Items.front(), Form1->s1);
    EXPECT_EQ(Form1->s1->Caption, "Save");
    const auto* menuBar = Window().findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions().front()->text(), "&Save");
    EXPECT_EQ(menuBar->actions().front()->menu(), nullptr) << "Save is a command, not a menu";
    EXPECT_TRUE(Form1->SaveDialog1->FileName.empty());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The title follows the executable's name: this test's, here.
    EXPECT_EQ(Application->Title(), "app_form_tests");
    EXPECT_EQ(QApplication::applicationName().toStdString(), Application->Title());
}

// Once the window has been drawn and the program idles, the dialog is made, ahead of the first
// Save, which then opens that very one. Hidden, before and after, it has no native window.
TEST_F(FormMain, ItsSaveDialogIsMadeAheadOfTheFirstSave)
{
    QFileDialog* made = nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!(made = Window().findChild<QFileDialog*>()) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());
    EXPECT_FALSE(made->testAttribute(Qt::WA_WState_Created));
    QWidget* opened = nullptr;
    {
        ModalDriver driver({[&opened](QWidget& modal) {
            opened = &modal;
            Press(modal, Qt::Key_Escape);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(opened, made);
    EXPECT_FALSE(made->testAttribute(Qt::WA_WState_Created));
}

TEST_F(FormMain, SaveCreatesTheChosenFileAndEmptiesItTheNextTime)
{
    const std::string path = dir / "notes";  // no extension is added
    {
        ModalDriver driver({Answer(QString::fromStdString(path))});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(Form1->SaveDialog1->FileName, path);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    WriteFile(path, "content to lose");
    // The second dialog opens with the first choice in it: accepting it as it is saves there.
    QString prefilled;
    {
        ModalDriver driver({[&](QWidget& modal) {
            prefilled = static_cast<QFileDialog&>(modal).selectedFiles().value(0);
            Press(modal, Qt::Key_Return);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(prefilled.toStdString(), path);
    EXPECT_EQ(ReadFile(path), "") << "emptied with no question asked";
}

TEST_F(FormMain, CancelTouchesNothingAndKeepsTheLastName)
{
    const std::string kept = dir / "kept.txt";
    WriteFile(kept, "content");
    Form1->SaveDialog1->FileName = kept;
    {
        ModalDriver driver({Cancel()});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(ReadFile(kept), "content");
    EXPECT_EQ(Form1->SaveDialog1->FileName, kept);
}

// One dialog serves every Save, but what was done in it last time does not show the next time.
TEST_F(FormMain, EachSaveOpensTheDialogAsANewOne)
{
    const std::string existing = dir / "existing.txt";
    WriteFile(existing, "content");
    Form1->SaveDialog1->FileName.clear();
    QSize openedAt;
    {
        ModalDriver driver({[&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            openedAt = dialog.size();
            dialog.setViewMode(QFileDialog::Detail);
            dialog.resize(openedAt + QSize(100, 50));
            TypeFileName(modal, QString::fromStdString(existing));
            Press(modal, Qt::Key_Escape);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(ReadFile(existing), "content");

    QString name = "not looked at";
    QFileDialog::ViewMode view = QFileDialog::Detail;
    QSize size;
    {
        ModalDriver driver({[&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
            view = dialog.viewMode();
            size = dialog.size();
            Press(modal, Qt::Key_Escape);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(name, "") << "a cancelled name is offered again";
    EXPECT_EQ(view, QFileDialog::List);
    EXPECT_EQ(size, openedAt);
}

// A Save leaves nothing behind that later ones go on running: a change of focus during the
// tenth Save reaches as many as during the second.
TEST_F(FormMain, LaterSavesDoNoMoreWorkThanTheFirst)
{
    const auto focusChangesSeenInASave = [] {
        int seen = 0;
        const QMetaObject::Connection counting =
            QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [&seen] { ++seen; });
        ModalDriver driver({Cancel()});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
        QObject::disconnect(counting);
        return seen;
    };
    focusChangesSeenInASave();
    const int second = focusChangesSeenInASave();
    for (int save = 3; save < 10; ++save) focusChangesSeenInASave();
    EXPECT_EQ(focusChangesSeenInASave(), second);
}

TEST_F(FormMain, AFailureShowsOneErrorBoxAndTheWindowCarriesOn)
{
    const std::string missing = dir / "missing/file.txt";
    Box seen;
    {
        ModalDriver driver({Answer(QString::fromStdString(missing)), Acknowledge(seen)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.text, "Invalid filename.");
    EXPECT_EQ(seen.caption.toStdString(), Application->Title());
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.boxesUp, 1);
    EXPECT_EQ(Form1->SaveDialog1->FileName, missing) << "the accepted name is kept, though the step failed";
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // The window is usable again: the next Save works.
    const std::string good = dir / "good.txt";
    {
        ModalDriver driver({Answer(QString::fromStdString(good))});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_TRUE(fs::exists(good));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// A name longer than the folder allows is not dropped by the dialog: it reaches the file step,
// and the user is told.
TEST_F(FormMain, ANameTheFileSystemRejectsIsReportedNotDropped)
{
    const std::string tooLong = dir / std::string(300, 'n');
    Box seen;
    {
        ModalDriver driver({Answer(QString::fromStdString(tooLong)), Acknowledge(seen)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.text, "Invalid filename.");
}

// What the dialog shows when it opens: its folder and the name in its field.
struct Opened {
    std::string folder;
    QString name;
};

ModalDriver::Step Look(Opened& seen, const ModalDriver::Step& then)
{
    return [&seen, then](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        seen.folder = QFile::encodeName(dialog.directory().absolutePath()).toStdString();
        seen.name = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        then(modal);
    };
}

// Where the dialog opens is a folder it can show, and the last name stays in its own folder:
// Qt holds names as text, and cannot show a folder whose name is not text in the file-name
// encoding (it shows "Computer" instead, where a bare name would go under the root).
class WhereItOpens : public FormMain {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "home");
        const char* home = std::getenv("HOME");
        realHome_ = home ? std::optional<std::string>(home) : std::nullopt;
        setenv("HOME", (dir / "home").c_str(), 1);
        realCurrent_ = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(realCurrent_);
        if (realHome_) {
            setenv("HOME", realHome_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        FormMain::TearDown();
    }

    std::optional<std::string> realHome_;
    fs::path realCurrent_;
};

TEST_F(WhereItOpens, AtTheHomeFolderWhenTheCurrentOneCannotBeShown)
{
    const std::string notText = dir / "caf\xe9";
    const std::string gone = dir / "gone";
    for (const std::string& current : {notText, gone}) {
        SCOPED_TRACE(current);
        fs::create_directories(current);
        fs::current_path(current);
        if (current == gone) fs::remove(gone);
        Form1->SaveDialog1->FileName.clear();
        Opened seen;
        {
            ModalDriver driver({Look(seen, Answer("bare.txt"))});
            ChooseSave();
            EXPECT_TRUE(driver.Done());
        }
        EXPECT_EQ(seen.folder, dir / "home");
        EXPECT_EQ(Form1->SaveDialog1->FileName, dir / "home/bare.txt");
        EXPECT_TRUE(fs::exists(dir / "home/bare.txt"));
        fs::remove(dir / "home/bare.txt");
    }
}

TEST_F(WhereItOpens, WithTheWholeLastNameWhenItsFolderHasGone)
{
    fs::current_path(dir.Path());
    WriteFile(dir / "home/notes.txt", "content");
    WriteFile(dir / "notes.txt", "content");
    const std::string last = dir / "gone/notes.txt";
    Form1->SaveDialog1->FileName = last;
    Opened seen;
    Box box;
    {
        ModalDriver driver({Look(seen, [](QWidget& modal) { Press(modal, Qt::Key_Return); }), Acknowledge(box)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.name.toStdString(), last) << "the last name, in full, and in no other folder";
    EXPECT_EQ(box.text, "Invalid filename.");
    EXPECT_EQ(ReadFile(dir / "home/notes.txt"), "content");
    EXPECT_EQ(ReadFile(dir / "notes.txt"), "content");
}

TEST_F(WhereItOpens, WithoutALastNameQtCannotCarry)
{
    fs::current_path(dir.Path());
    const std::string notText = dir / "caf\xe9";
    fs::create_directories(notText);
    WriteFile(notText + "/notes.txt", "content");
    WriteFile(dir / "notes.txt", "content");
    Form1->SaveDialog1->FileName = notText + "/notes.txt";
    Opened seen;
    {
        ModalDriver driver({Look(seen, Cancel())});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.folder, dir.Path().string());
    EXPECT_EQ(seen.name, "") << "the last name is not moved into the folder shown";
    EXPECT_EQ(Form1->SaveDialog1->FileName, notText + "/notes.txt");
    EXPECT_EQ(ReadFile(notText + "/notes.txt"), "content");
}

TEST_F(WhereItOpens, AndABareNameTypedAtComputerGoesNowhere)
{
    const std::string name = "quorvel-bare-name-at-computer.txt";
    ASSERT_FALSE(fs::exists("/" + name));
    Form1->SaveDialog1->FileName.clear();
    bool stayedUp = false;
    {
        ModalDriver driver({[&](QWidget& modal) {
            auto& dialog = static_cast<QFileDialog&>(modal);
            dialog.setDirectory(QString());  // "Computer", above the root
            TypeFileName(modal, QString::fromStdString(name));
            Press(modal, Qt::Key_Return);
            stayedUp = modal.isVisible();
            Press(modal, Qt::Key_Escape);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_TRUE(stayedUp);
    EXPECT_FALSE(fs::exists("/" + name));
    if (fs::exists("/" + name)) fs::remove("/" + name);
}

// Every regular file under a folder, by its path relative to it, with its content.
std::map<std::string, std::string> FilesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path());
    }
    return files;
}

// A typed name is the file saved to, every character of it, relative to the folder shown: Qt's
// own reading of the name would take double quotes for a list of names and return the listed file
// one of them names, and expand a leading ~ to the home folder.
struct TypedNameCase {
    const char* name;
    const char* typed;  // "<dir>" stands for the folder shown, to type a full path
    const char* saved;  // the file made or emptied, relative to that folder
};

class TypedName : public FormMain, public testing::WithParamInterface<TypedNameCase> {};

TEST_P(TypedName, IsTheOnlyFileMadeOrEmptied)
{
    // The folder shown holds files named like the words in the names typed, and a home of its own.
    // One name is not UTF-8, which Qt's dialog does not list: the bytes that would stand for it
    // as text name another file.
    for (const char* name : {"notes", "notes.txt", "my", "sub/notes", "~/notes", "home/notes", "caf\xe9.txt"}) {
        fs::create_directories((dir.Path() / name).parent_path());
        WriteFile(dir / name, "content of " + std::string(name));
    }
    const char* home = std::getenv("HOME");
    const std::string realHome = home ? home : "";
    setenv("HOME", (dir / "home").c_str(), 1);
    std::map<std::string, std::string> expected = FilesUnder(dir.Path());
    expected[GetParam().saved] = "";

    QString typed = GetParam().typed;
    typed.replace("<dir>", QString::fromStdString(dir.Path().string()));
    Form1->SaveDialog1->FileName = dir / "start";  // opens the dialog on the folder
    {
        ModalDriver driver({Answer(typed)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    if (home) {
        setenv("HOME", realHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }

    EXPECT_EQ(Form1->SaveDialog1->FileName, dir / GetParam().saved);
    EXPECT_EQ(FilesUnder(dir.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    FormMain, TypedName,
    testing::Values(TypedNameCase{"QuotedWordOfAListedFile", R"(my "notes".txt)", R"(my "notes".txt)"},
                    TypedNameCase{"QuotesInAFullPath", R"(<dir>/sub/my "notes".txt)", R"(sub/my "notes".txt)"},
                    TypedNameCase{"QuotedListOfListedFiles", R"("notes" "my")", R"("notes" "my")"},
                    TypedNameCase{"OneQuote", R"(notes")", R"(notes")"},
                    TypedNameCase{"BlanksAtBothEnds", "  notes  ", "  notes  "},
                    TypedNameCase{"Backslashes", R"(sub\notes\)", R"(sub\notes\)"},
                    TypedNameCase{"TildeBeforeAName", "~notes", "~notes"},
                    TypedNameCase{"TildeFolder", "~/notes", "~/notes"},
                    TypedNameCase{"Wildcards", "*.txt", "*.txt"},
                    TypedNameCase{"QuestionMark", "note?", "note?"},
                    TypedNameCase{"NonAsciiText", "caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
                    TypedNameCase{"ReplacementCharacter", "caf\xef\xbf\xbd.txt", "caf\xef\xbf\xbd.txt"}),
    CaseName());

// The reporter, fed directly through the dispatch every handler runs in.

class Reporter : public FormMain, public testing::WithParamInterface<ReportCase> {};

TEST_P(Reporter, ShowsTheMessageWithTheFullStopRule)
{
    Box seen;
    ModalDriver driver({Acknowledge(seen)});
    Application->Dispatch(GetParam().handler);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(seen.text, GetParam().shown);
    EXPECT_EQ(seen.boxesUp, 1);
}

INSTANTIATE_TEST_SUITE_P(FormMain, Reporter, testing::ValuesIn(ReportCases()), CaseName());

TEST_F(FormMain, AnAbortIsDroppedWithoutABox)
{
    Box seen;
    ModalDriver driver({Acknowledge(seen)});
    Application->Dispatch([] { throw EAbort("never shown"); });
    EXPECT_FALSE(driver.Done()) << "a box came up";
    EXPECT_TRUE(seen.text.isEmpty());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (mainWindow) {
            std::fprintf(stderr, "more than one window is shown at start-up\n");
            return 1;
        }
        mainWindow = window;
    }
    if (!mainWindow) {
        std::fprintf(stderr, "no window is shown at start-up\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    // Shuts down as the program does: a terminated application's Run frees its forms and Qt.
    Application->Terminate();
    Application->Run();
    return result;
}
