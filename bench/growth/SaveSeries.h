#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A long series of Saves in one process, each chosen from the main loop as a user's next click
// would be, through a menu command that asks the save dialog; the dialog is answered as a user
// would answer it. The Saves alternate between a name that does not exist yet and a file that
// exists with content. Records each Save's wall and CPU time and the resident memory, and prints
// them as key=value lines.
//
// Two series may take turns, one Save each, passing a byte through two pipes (--take-turns
// WAIT,PASS: the descriptors it waits on and passes the turn to), so that a machine that gets
// busier during the series slows both alike.
class SaveSeries {
public:
    // Takes the command line: [--saves N] [--dir DIR] [--take-turns WAIT,PASS]. Exits with 64 on
    // a usage error.
    SaveSeries(int argc, char** argv);
    ~SaveSeries();
    SaveSeries(const SaveSeries&) = delete;
    SaveSeries& operator=(const SaveSeries&) = delete;

    // Once the main loop runs, makes the Saves one by one through `chooseSave`, which must return
    // when the Save is over; then prints the figures and calls `finished`.
    void Start(std::function<void()> chooseSave, std::function<void()> finished);

    // True when a Save did not make its file empty, or brought up anything but the save dialog.
    bool Failed() const { return failed_; }

private:
    struct Save {
        double wallMs;
        double cpuMs;
    };

    void Next();
    bool AwaitTurn() const;
    void PassTurn() const;
    bool SaveAs(const std::filesystem::path& path);
    void Checkpoint();
    void Report() const;

    int saves_ = 1000;
    std::filesystem::path dir_;
    bool ownDir_ = false;  // made here, so removed here
    int waitTurn_ = -1;    // no turns taken when negative
    int passTurn_ = -1;
    bool holdingTurn_ = false;
    std::function<void()> chooseSave_;
    std::function<void()> finished_;
    std::vector<int> checkpoints_;
    std::vector<Save> made_;
    std::vector<std::pair<int, long>> resident_;  // after how many Saves, KiB
    bool failed_ = false;
};
