// The main window in-process, on Win32: built from its layout, and Save driven through the real
// dialog and error box, with what each of them does to the program's other windows.

#include "uFormMain.h"

#include "ApplicationWindow.h"
#include "CaseName.h"
#include "EAbort.h"
#include "EInOutError.h"
#include "ModalDriver.h"
#include "ReportCase.h"
#include "RunMenuCommand.h"
#include "TApplication.h"
#include "TFormWindow.h"
#include "TSaveDialog.h"
#include "TempDir.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

HWND MainWindow() { return TFormWindowHandle(*Form1); }

// Chooses Save from the menu bar, as a click on it or Alt+S does.
void ChooseSave()
{
    ASSERT_TRUE(RunMenuCommand(*Form1, "s1"));
}

// Handles the messages that are waiting, as the message loop would.
void Pump()
{
    MSG message;
    for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The save dialog's file-name field: a combo box on newer systems, an edit field on older ones.
HWND FileNameField(HWND dialog)
{
    HWND field = GetDlgItem(dialog, cmb13);
    return field ? field : GetDlgItem(dialog, edt1);
}

bool IsSaveDialog(HWND modal) { return FileNameField(modal) != nullptr; }

// What the program's windows looked like while a dialog or box was up.
struct Modality {
    HWND owner = nullptr;
    bool mainEnabled = true;
    bool applicationEnabled = true;
    RECT frame{};
    RECT workArea{};
};

Modality Observe(HWND modal)
{
    Modality seen;
    seen.owner = GetWindow(modal, GW_OWNER);
    seen.mainEnabled = IsWindowEnabled(MainWindow());
    seen.applicationEnabled = IsWindowEnabled(ApplicationWindow::Handle());
    GetWindowRect(modal, &seen.frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(MainWindow(), MONITOR_DEFAULTTONEAREST), &monitor);
    seen.workArea = monitor.rcWork;
    return seen;
}

void ExpectModalToTheProgram(const Modality& seen)
{
    EXPECT_EQ(seen.owner, ApplicationWindow::Handle());
    EXPECT_FALSE(seen.mainEnabled) << "the main window took input while a modal window was up";
    EXPECT_FALSE(seen.applicationEnabled);
}

ModalDriver::Step Answer(const std::string& path, Modality* seen = nullptr)
{
    return [path, seen](HWND modal) {
        ASSERT_TRUE(IsSaveDialog(modal)) << "expected the save dialog, got \"" << WindowText(modal) << '"';
        if (seen) *seen = Observe(modal);
        SetWindowTextA(FileNameField(modal), path.c_str());
        PressButton(modal, IDOK);
    };
}

ModalDriver::Step Cancel()
{
    return [](HWND modal) { PressButton(modal, IDCANCEL); };
}

// What an error box showed.
struct Box {
    std::string caption;
    std::string text;
    HICON icon = nullptr;
    std::vector<std::string> buttons;
    std::size_t boxesUp = 0;
    Modality modality;
};

BOOL CALLBACK ReadBoxControl(HWND control, LPARAM box)
{
    Box& seen = *reinterpret_cast<Box*>(box);
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    if (!IsWindowVisible(control)) return TRUE;
    if (lstrcmpiA(className, "Button") == 0) {
        seen.buttons.push_back(WindowText(control));
    } else if (lstrcmpiA(className, "Static") == 0) {
        if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            seen.icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
        } else if (!WindowText(control).empty()) {
            seen.text = WindowText(control);
        }
    }
    return TRUE;
}

ModalDriver::Step Acknowledge(Box& seen)
{
    return [&seen](HWND modal) {
        ASSERT_FALSE(IsSaveDialog(modal)) << "expected an error box";
        seen.caption = WindowText(modal);
        EnumChildWindows(modal, ReadBoxControl, reinterpret_cast<LPARAM>(&seen));
        seen.boxesUp = ModalWindows().size();
        seen.modality = Observe(modal);
        PressButton(modal, IDOK);
    };
}

// After a dialog or box, the main window is usable and has the keyboard back.
void ExpectTheMainWindowBack()
{
    EXPECT_TRUE(ModalWindows().empty()) << "a dialog or box was left up";
    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
    EXPECT_TRUE(IsWindowEnabled(ApplicationWindow::Handle()));
    EXPECT_EQ(GetActiveWindow(), MainWindow());
    EXPECT_EQ(GetFocus(), MainWindow());
}

class FormWindow : public testing::Test {
protected:
    void SetUp() override
    {
        SetActiveWindow(MainWindow());
        SetFocus(MainWindow());
    }
    TempDir dir;
};

// The main window's outer frame and its font's height at the DPIs that e2e.windows_scaling runs
// this test at: the layout's own numbers at 96, scaled and rounded halves away from zero.
struct AtDpi {
    std::vector<LONG> frame;
    LONG fontHeight;
};
const std::map<int, AtDpi> kAtDpi = {{96, {{416, 232, 555, 477}, -11}},
                                     {120, {{520, 290, 694, 596}, -14}},
                                     {144, {{624, 348, 833, 716}, -17}},
                                     {192, {{832, 464, 1110, 954}, -22}}};

// The DPI as the system reports it to every program, whatever this one asks for.
int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::vector<LONG> Frame(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

LONG WindowFontHeight(HWND window)
{
    LOGFONTA font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    return handle && GetObjectA(handle, sizeof font, &font) ? font.lfHeight : 0;
}

TEST_F(FormWindow, IsBuiltFromItsLayout)
{
    EXPECT_EQ(WindowText(MainWindow()), "Quorvel IDE v1.0");
    const auto expected = kAtDpi.find(SystemDpi());
    ASSERT_NE(expected, kAtDpi.end()) << "no figures for " << SystemDpi() << " dpi";
    EXPECT_EQ(Frame(MainWindow()), expected->second.frame) << "at " << SystemDpi() << " dpi";
    EXPECT_EQ(WindowFontHeight(MainWindow()), expected->second.fontHeight) << "at " << SystemDpi() << " dpi";
    const LONG style = GetWindowLongA(MainWindow(), GWL_STYLE);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW) << "a resizable frame with all its boxes";
    EXPECT_TRUE(IsWindowVisible(MainWindow()));

    HMENU menu = GetMenu(MainWindow());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    char caption[64] = {};
    GetMenuStringA(menu, 0, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "&Save");
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr) << "Save is a command, not a menu";

    // The client area is the button face: what the window paints it with before anything else.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 8;
    format.bmiHeader.biHeight = 8;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SendMessageA(MainWindow(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(GetPixel(memory, 4, 4), GetSysColor(COLOR_BTNFACE));
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);

    EXPECT_NE(GetClassLongPtrA(MainWindow(), GCLP_HICON), 0) << "the application icon";
}

// Dragged onto a monitor of another DPI, the window takes the place and size the system gives it
// there, and its font is scaled to that DPI; and back again.
TEST_F(FormWindow, FollowsItsWindowOntoAMonitorOfAnotherDpi)
{
    const int home = SystemDpi();
    const int other = home == 144 ? 192 : 144;
    const std::vector<LONG> before = Frame(MainWindow());
    ASSERT_EQ(before.size(), 4u);
    const auto send = [](int dpi, const std::vector<LONG>& frame) {
        RECT suggested{frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3]};
        SendMessageA(MainWindow(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };
    // Not the layout's numbers at that DPI: the system's, as the user's drag left the window.
    const std::vector<LONG> there{before[0] + 31, before[1] + 17, before[2] * other / home + 3,
                                  before[3] * other / home + 5};
    send(other, there);
    EXPECT_EQ(Frame(MainWindow()), there);
    EXPECT_EQ(WindowFontHeight(MainWindow()), kAtDpi.at(other).fontHeight);
    send(home, before);
    EXPECT_EQ(Frame(MainWindow()), before);
    EXPECT_EQ(WindowFontHeight(MainWindow()), kAtDpi.at(home).fontHeight);
}

TEST_F(FormWindow, TheApplicationWindowCarriesTheTitleAndOwnsTheMainWindow)
{
    // The title follows the executable's name: this test's, here.
    EXPECT_EQ(Application->Title(), "platform_win32_form_tests");
    EXPECT_EQ(WindowText(ApplicationWindow::Handle()), Application->Title());
    EXPECT_EQ(GetWindow(MainWindow(), GW_OWNER), ApplicationWindow::Handle());
    RECT frame{};
    GetWindowRect(ApplicationWindow::Handle(), &frame);
    EXPECT_EQ(frame.right - frame.left, 0);
    EXPECT_EQ(frame.bottom - frame.top, 0);
    EXPECT_TRUE(IsWindowVisible(ApplicationWindow::Handle())) << "it carries the taskbar entry";
}

TEST_F(FormWindow, SaveCreatesTheChosenFileAndEmptiesItTheNextTime)
{
    const std::string path = dir / "notes";  // no extension is added
    Modality seen;
    {
        ModalDriver driver({Answer(path, &seen)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(Form1->SaveDialog1->FileName, path);
    ExpectModalToTheProgram(seen);
    ExpectTheMainWindowBack();

    // Centred across the monitor, its top a third of the way down the height it leaves free.
    const LONG width = seen.frame.right - seen.frame.left;
    const LONG height = seen.frame.bottom - seen.frame.top;
    const RECT& free = seen.workArea;
    EXPECT_EQ(seen.frame.left, free.left + (free.right - free.left - width) / 2);
    EXPECT_EQ(seen.frame.top, free.top + (free.bottom - free.top - height) / 3);

    WriteFile(path, "content to lose");
    // The second dialog opens with the first choice in it: accepting it as it is saves there.
    std::string prefilled;
    {
        ModalDriver driver({[&](HWND modal) {
            prefilled = WindowText(FileNameField(modal));
            PressButton(modal, IDOK);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(fs::path(prefilled).filename(), "notes");
    EXPECT_EQ(ReadFile(path), "") << "emptied with no question asked";
    ExpectTheMainWindowBack();
}

TEST_F(FormWindow, CancelTouchesNothingAndKeepsTheLastName)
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
    ExpectTheMainWindowBack();
}

TEST_F(FormWindow, AFailureShowsOneStopBoxOverTheProgramAndTheWindowCarriesOn)
{
    const std::string missing = dir / "missing\\file.txt";
    Box seen;
    {
        ModalDriver driver({Answer(missing), Acknowledge(seen)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.text, "Invalid filename.");
    EXPECT_EQ(seen.caption, Application->Title());
    EXPECT_EQ(seen.icon, LoadIconA(nullptr, MAKEINTRESOURCEA(32513))) << "the stop icon (IDI_HAND)";
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen.boxesUp, 1u);
    ExpectModalToTheProgram(seen.modality);
    EXPECT_EQ(Form1->SaveDialog1->FileName, missing) << "the accepted name is kept, though the step failed";
    EXPECT_FALSE(fs::exists(dir / "missing"));
    ExpectTheMainWindowBack();

    const std::string good = dir / "good.txt";
    {
        ModalDriver driver({Answer(good)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_TRUE(fs::exists(good));
}

// Every regular file under a folder, by its path relative to it, with its content.
std::map<std::string, std::string> FilesUnder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path().string());
    }
    return files;
}

// A typed name is the file saved to, or is refused with the file step's message: the system's
// dialog reads double quotes as a list of names and returns one of them, which would empty a
// file the user never named.
struct TypedNameCase {
    const char* name;
    std::string typed;  // relative to the folder shown
    const char* made;   // the file made or emptied, relative to it; empty where none may be
    const char* shown;  // the box's text where none may be
};

// 90 Japanese characters: 90 of the 255 UTF-16 units a component may have on Windows, but 270
// bytes in UTF-8, more than the 255 a Linux file system takes a name of under Wine.
std::string NinetyJapaneseCharacters()
{
    std::string name;
    for (int i = 0; i < 90; ++i) name += "\xe3\x81\x82";  // HIRAGANA LETTER A
    return name + ".txt";
}

class TypedName : public FormWindow, public testing::WithParamInterface<TypedNameCase> {};

TEST_P(TypedName, IsTheOnlyFileMadeOrEmptiedOrIsRefused)
{
    for (const char* name : {"b", "c", "notes.txt", "quote"}) WriteFile(dir / name, std::string("content of ") + name);
    std::map<std::string, std::string> expected = FilesUnder(dir.Path());
    if (*GetParam().made) expected[GetParam().made] = "";
    Form1->SaveDialog1->FileName = dir / "start";  // opens the dialog on the folder
    Box seen;
    {
        ModalDriver driver({Answer(GetParam().typed), Acknowledge(seen)});
        ChooseSave();
        EXPECT_EQ(driver.Done(), !*GetParam().made) << "box: " << seen.text;
    }
    if (!*GetParam().made) {
        EXPECT_EQ(seen.text, GetParam().shown) << "the system's word for a name it cannot take";
    }
    EXPECT_EQ(FilesUnder(dir.Path()), expected);
    ExpectTheMainWindowBack();
}

INSTANTIATE_TEST_SUITE_P(
    FormWindow, TypedName,
    testing::Values(TypedNameCase{"Plain", "plain.txt", "plain.txt", ""},
                    TypedNameCase{"QuotesAroundAWordOfAFile", R"(a"b"c.txt)", "", "I/O error 123."},
                    TypedNameCase{"QuoteBeforeTheExtension", R"(quote".txt)", "", "I/O error 123."},
                    TypedNameCase{"QuotedListOfFiles", R"("b" "c")", "", "I/O error 123."},
                    TypedNameCase{"QuotedName", R"("notes.txt")", "", "I/O error 123."},
                    TypedNameCase{"LongerThanTheFileSystemTakes", NinetyJapaneseCharacters(), "", "I/O error 206."}),
    CaseName());

// After a Save into a folder that does not exist, the next dialog offers that whole path: Return
// is refused again, and empties no file of that name in the folder the dialog showed before.
TEST_F(FormWindow, TheWholeLastNameIsOfferedWhenItsFolderHasGone)
{
    WriteFile(dir / "file.txt", "content");
    Form1->SaveDialog1->FileName = dir / "start";
    const std::string missing = dir / "missing\\file.txt";
    Box first;
    {
        ModalDriver driver({Answer(missing), Acknowledge(first)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    std::string offered;
    Box second;
    {
        ModalDriver driver({[&](HWND modal) {
                                offered = WindowText(FileNameField(modal));
                                PressButton(modal, IDOK);
                            },
                            Acknowledge(second)});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(offered, missing);
    EXPECT_EQ(second.text, first.text);
    EXPECT_EQ(ReadFile(dir / "file.txt"), "content");
    EXPECT_EQ(Form1->SaveDialog1->FileName, missing);
    ExpectTheMainWindowBack();
}

// Full paths about the old 260-character buffer and far beyond it: each is taken as typed and
// either makes the file or is refused in the box with what the system says of it.
TEST_F(FormWindow, ALongTypedPathMakesTheFileOrIsReportedNeverDropped)
{
    for (const std::size_t length : {259u, 260u, 300u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string folder = dir / "";
        const std::string path = folder + std::string(length - folder.size(), 'n');
        Box seen;
        {
            ModalDriver driver({Answer(path), Acknowledge(seen)});
            ChooseSave();
            if (fs::exists(path)) {
                EXPECT_FALSE(driver.Done()) << "a box as well as the file: " << seen.text;
            } else {
                EXPECT_TRUE(driver.Done()) << "neither a file nor a box";
                EXPECT_EQ(seen.text, "I/O error 206.") << "the name is too long for the system";
            }
        }
        EXPECT_EQ(Form1->SaveDialog1->FileName, path);
        ExpectTheMainWindowBack();
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

// The system hands the keyboard on as a dialog or box goes away, so by then the main window
// must be enabled and active again, not only once the dialog has gone.
HWND goingDialog = nullptr;
bool backWhileGoing = false;

LRESULT CALLBACK WatchGoingDialog(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call.hwnd == goingDialog && call.message == WM_DESTROY) {
        backWhileGoing = IsWindowEnabled(MainWindow()) && GetActiveWindow() == MainWindow();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FormWindow, TheMainWindowIsBackBeforeTheDialogHasGone)
{
    backWhileGoing = false;
    HHOOK watch = SetWindowsHookExA(WH_CALLWNDPROC, WatchGoingDialog, nullptr, GetCurrentThreadId());
    {
        ModalDriver driver({[](HWND modal) {
            goingDialog = modal;
            PressButton(modal, IDCANCEL);
        }});
        ChooseSave();
        EXPECT_TRUE(driver.Done());
    }
    UnhookWindowsHookEx(watch);
    EXPECT_TRUE(backWhileGoing);
    ExpectTheMainWindowBack();
}

// The reporter, fed directly through the dispatch every handler runs in.

class Reporter : public FormWindow, public testing::WithParamInterface<ReportCase> {};

TEST_P(Reporter, ShowsTheMessageWithTheFullStopRule)
{
    Box seen;
    {
        ModalDriver driver({Acknowledge(seen)});
        Application->Dispatch(GetParam().handler);
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(seen.text, GetParam().shown);
    EXPECT_EQ(seen.boxesUp, 1u);
    ExpectTheMainWindowBack();
}

INSTANTIATE_TEST_SUITE_P(FormWindow, Reporter, testing::ValuesIn(ReportCases()), CaseName());

TEST_F(FormWindow, AnAbortIsDroppedWithoutABox)
{
    Box seen;
    ModalDriver driver({Acknowledge(seen)});
    Application->Dispatch([] { throw EAbort("never shown"); });
    EXPECT_FALSE(driver.Done()) << "a box came up";
    EXPECT_TRUE(seen.text.empty());
}

// The application minimises as a whole, and restoring it, as its taskbar entry does, gives the
// main window back with the keyboard.
TEST_F(FormWindow, MinimisingTheMainWindowMinimisesTheApplication)
{
    SendMessageA(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(ApplicationWindow::Handle()));
    EXPECT_FALSE(IsWindowVisible(MainWindow())) << "it goes with the application window";
    EXPECT_FALSE(IsIconic(MainWindow()));

    SendMessageA(ApplicationWindow::Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(ApplicationWindow::Handle()));
    EXPECT_TRUE(IsWindowVisible(MainWindow()));
    EXPECT_EQ(GetActiveWindow(), MainWindow());
}

TEST_F(FormWindow, TheApplicationWindowPassesTheKeyboardToTheMainWindow)
{
    SetActiveWindow(ApplicationWindow::Handle());
    Pump();
    EXPECT_EQ(GetActiveWindow(), MainWindow());
}

// A log-off that another program called off ends nothing; one that goes ahead is in main().
TEST_F(FormWindow, ASessionThatGoesOnKeepsTheProgramRunning)
{
    SendMessageA(ApplicationWindow::Handle(), WM_ENDSESSION, FALSE, 0);
    SendMessageA(MainWindow(), WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    int result = RUN_ALL_TESTS();
    // Shuts down as the program does when the session ends: the end of the session terminates the
    // application, whose Run then frees its forms.
    SendMessageA(ApplicationWindow::Handle(), WM_ENDSESSION, TRUE, 0);
    if (!Application->Terminated()) {
        std::fputs("FAILED: the end of the session left the program running\n", stderr);
        Application->Terminate();
        result = 1;
    }
    Application->Run();
    return result;
}
