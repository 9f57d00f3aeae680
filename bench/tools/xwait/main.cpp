// xwait: started before a program, reports from outside it how long after its exec the program's
// main window was mapped and first drawn, and optionally how long until Alt+S brought up its save
// dialog: pressed as soon as the window has the focus, or --key-delay milliseconds after its
// first frame, as a person would. Times are milliseconds since a CLOCK_MONOTONIC stamp taken just
// before the exec.
//
//   xwait (--title TEXT | --class NAME) (--since NS | --since-file PATH)
//         [--timeout SECONDS] [--ready-file PATH] [--save-dialog [--key-delay MS]]
//
// Prints key=value lines on stdout. Exit status: 0 when everything awaited was seen, 2 on a
// timeout, 1 on any other failure, 64 on a usage error.
#include "KeyPresser.h"
#include "MonotonicClock.h"
#include "WindowWatcher.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
// Given as a keysym, the kind of value PressWithAlt is called with in Run.
constexpr std::uint32_t kKeyS = 0x73;  // XK_s

struct Options {
    std::string title;
    std::string wmClass;
    std::optional<std::int64_t> since;
    std::string sinceFile;
    double timeoutSeconds = 20;
    std::string readyFile;
    bool saveDialog = false;
    double keyDelayMs = 0;
};

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr,
        "xwait: %s\n"
        "usage: xwait (--title TEXT | --class NAME) (--since NS | --since-file PATH)\n"
        "             [--timeout SECONDS] [--ready-file PATH] [--save-dialog [--key-delay MS]]\n",
        problem);
    std::exit(64);
}

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--save-dialog") {
            options.saveDialog = true;
            continue;
        }
        if (i + 1 >= argc) Usage(("missing the value of " + flag).c_str());
        const char* value = argv[++i];
        if (flag == "--title") options.title = value;
        else if (flag == "--class") options.wmClass = value;
        else if (flag == "--since") options.since = std::stoll(value);
        else if (flag == "--since-file") options.sinceFile = value;
        else if (flag == "--timeout") options.timeoutSeconds = std::stod(value);
        else if (flag == "--ready-file") options.readyFile = value;
        else if (flag == "--key-delay") options.keyDelayMs = std::stod(value);
        else Usage(("unknown option " + flag).c_str());
    }
    if (options.title.empty() == options.wmClass.empty()) Usage("give exactly one of --title and --class");
    if (options.since.has_value() == !options.sinceFile.empty()) Usage("give exactly one of --since and --since-file");
    if (options.keyDelayMs < 0 || (options.keyDelayMs > 0 && !options.saveDialog)) {
        Usage("--key-delay wants --save-dialog and no negative delay");
    }
    return options;
}

bool Matches(WindowWatcher& watcher, xcb_window_t window, const Options& options)
{
    // The title must be equal as a whole; a window that only contains the text does not match.
    if (!options.title.empty()) return watcher.Title(window) == options.title;
    const std::string wmClass = watcher.WmClass(window);
    const std::size_t split = wmClass.find('\0');
    const std::string instance = wmClass.substr(0, split);
    // For "xterm", NUL, "XTerm", NUL the first NUL is at 5 and the second at 11, so 11 - 5 - 1 = 5
    // characters are taken from position 6. Without a closing NUL the length comes out huge and
    // substr cuts it to what is there.
    const std::string className = split == std::string::npos ? std::string() : wmClass.substr(split + 1, wmClass.find('\0', split + 1) - split - 1);
    return instance == options.wmClass || className == options.wmClass;
}

// A dialog belongs to the program when it comes from the same process or, for a client that does
// not say its process, carries the same WM_CLASS.
bool SameProgram(WindowWatcher& watcher, xcb_window_t window, xcb_window_t main)
{
    const auto pid = watcher.Pid(window);
    const auto mainPid = watcher.Pid(main);
    // The process decides only when both windows state one; a single missing pid sends the
    // question to WM_CLASS.
    if (pid && mainPid) return *pid == *mainPid;
    return watcher.WmClass(window) == watcher.WmClass(main);
}

// Climbs from the focused window towards the root, because a toolkit may give the focus to a child
// of its top-level window. XCB replies are allocated with malloc and belong to the caller, hence
// std::free.
bool HasFocusWithin(xcb_connection_t* connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    if (!focus) return false;
    xcb_window_t candidate = focus->focus;
    // These two focus values are no real windows, so there is no parent to ask for.
    while (candidate != XCB_NONE && candidate != XCB_INPUT_FOCUS_POINTER_ROOT) {
        if (candidate == window) return true;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, candidate), nullptr), &std::free);
        // A window whose parent is the root is top-level and was compared just above, so no match
        // can follow. A missing reply, as when the window has gone in the meantime, also counts as
        // no focus, and AwaitFocus asks again.
        if (!tree || tree->parent == tree->root) return false;
        candidate = tree->parent;
    }
    return false;
}

// The key would be lost on whichever window had the focus before the window manager moved it to
// the new window, so the press waits for the focus to arrive.
bool AwaitFocus(xcb_connection_t* connection, xcb_window_t window, std::int64_t deadline)
{
    while (!HasFocusWithin(connection, window)) {
        // Looked at only after the focus test, so a focus that has arrived counts even at the
        // deadline.
        if (MonotonicClock::Now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Throws when the file is missing or does not begin with a number; main turns that into exit
// status 1.
std::int64_t ReadStamp(const Options& options)
{
    if (options.since) return *options.since;
    std::ifstream file(options.sinceFile);
    std::int64_t stamp = 0;
    if (!(file >> stamp)) throw std::runtime_error("no exec stamp in " + options.sinceFile);
    return stamp;
}

// Returns the exit status for a timeout, so that Run can report and leave in one statement.
int Timeout(const char* what)
{
    std::fprintf(stderr, "xwait: timed out waiting for %s\n", what);
    return 2;
}

int Run(const Options& options)
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    WindowWatcher watcher(connection.get());
    KeyPresser keys(connection.get());
    const std::int64_t deadline = MonotonicClock::Now() + static_cast<std::int64_t>(options.timeoutSeconds * 1e9);

    if (!options.readyFile.empty()) std::ofstream(options.readyFile) << "ready\n";

    xcb_window_t main = XCB_NONE;
    std::int64_t mappedAt = 0;
    std::int64_t drawnAt = 0;
    WindowWatcher::Sighting frame{};
    while (drawnAt == 0) {
        const auto sighting = watcher.Next(deadline);
        if (!sighting) return Timeout(main == XCB_NONE ? "the window to be mapped" : "the window's first frame");
        if (main == XCB_NONE && sighting->kind == WindowWatcher::Sighting::Kind::Mapped && Matches(watcher, sighting->window, options)) {
            main = sighting->window;
            mappedAt = sighting->at;
        } else if (sighting->window == main && sighting->kind == WindowWatcher::Sighting::Kind::Drawn) {
            drawnAt = sighting->at;
            frame = *sighting;
        }
    }

    std::int64_t keysAt = 0;
    std::int64_t dialogMappedAt = 0;
    std::int64_t dialogDrawnAt = 0;
    if (options.saveDialog) {
        const std::int64_t pressAt = drawnAt + static_cast<std::int64_t>(options.keyDelayMs * 1e6);
        for (std::int64_t now = MonotonicClock::Now(); now < pressAt; now = MonotonicClock::Now()) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(pressAt - now));
        }
        if (!AwaitFocus(connection.get(), main, deadline)) return Timeout("the window to get the focus");
        keys.PressWithAlt(kKeyS);
        keysAt = MonotonicClock::Now();
        xcb_window_t dialog = XCB_NONE;
        while (dialogDrawnAt == 0) {
            const auto sighting = watcher.Next(deadline);
            if (!sighting) return Timeout(dialog == XCB_NONE ? "the save dialog to be mapped" : "the save dialog's first frame");
            if (dialog == XCB_NONE && sighting->kind == WindowWatcher::Sighting::Kind::Mapped && sighting->window != main
                && SameProgram(watcher, sighting->window, main)) {
                dialog = sighting->window;
                dialogMappedAt = sighting->at;
            } else if (sighting->window == dialog && sighting->kind == WindowWatcher::Sighting::Kind::Drawn) {
                dialogDrawnAt = sighting->at;
            }
        }
    }

    const std::int64_t stamp = ReadStamp(options);
    const auto print = [stamp](const char* key, std::int64_t at) {
        std::printf("%s=%.3f\n", key, static_cast<double>(at - stamp) / 1e6);
    };
    std::printf("window=0x%x\n", main);
    if (const auto pid = watcher.Pid(main)) std::printf("pid=%u\n", *pid);
    print("mapped_ms", mappedAt);
    print("frame_ms", drawnAt);
    std::printf("frame_area=%ux%u\n", frame.width, frame.height);
    if (options.saveDialog) {
        print("keys_ms", keysAt);
        print("dialog_mapped_ms", dialogMappedAt);
        print("dialog_frame_ms", dialogDrawnAt);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "xwait: %s\n", error.what());
        return 1;
    }
}
