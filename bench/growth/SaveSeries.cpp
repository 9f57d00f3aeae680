/*
 * Runs a series of Saves from the main loop and measures each one. Next drives it: a call makes at
 * most one Save and queues the following call with a zero timer, so the event loop runs in
 * between. The size of made_ tells how far the series is, which kind of file comes next and when
 * memory is read. A failure sets failed_, and the next pass through Next then reports and
 * finishes.
 */
#include "SaveSeries.h"

#include "ModalDriver.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr, "%s\nusage: PROGRAM [--saves N] [--dir DIR] [--take-turns WAIT,PASS]\n", problem);
    std::exit(64);
}

// Takes the figure from the kernel's VmRSS line, which is in kB; atol skips the blanks after the
// six-character label. Returns -1 when no such line can be read.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// All threads': the dialog lists the folder on a thread of its own.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

SaveSeries::SaveSeries(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Each option takes a value, so a flag at the end of the line is an error whatever its
        // name.
        if (i + 1 >= argc) Usage(("missing the value of " + flag).c_str());
        const std::string value = argv[++i];
        // Text that is not a number becomes 0 here and is then refused by the check for at least
        // 10.
        if (flag == "--saves") saves_ = std::atoi(value.c_str());
        else if (flag == "--dir") dir_ = value;
        else if (flag == "--take-turns") {
            // Negative descriptors are refused because a negative field means that no turns are
            // taken.
            if (std::sscanf(value.c_str(), "%d,%d", &waitTurn_, &passTurn_) != 2 || waitTurn_ < 0 || passTurn_ < 0) {
                Usage("--take-turns wants two descriptors, WAIT,PASS");
            }
        }
        else Usage(("unknown option " + flag).c_str());
    }
    // The first and the last tenth are compared, so a tenth must hold at least one Save.
    if (saves_ < 10) Usage("--saves wants a whole number of at least 10");
    if (dir_.empty()) {
        std::string pattern = (fs::temp_directory_path() / "save-series-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so pattern names the real folder afterwards.
        if (!mkdtemp(pattern.data())) Usage("cannot make a folder for the files");
        dir_ = pattern;
        ownDir_ = true;
    }
    // With the default 1000 Saves, memory is read after 0, 100, 500 and 1000 of them.
    checkpoints_ = {0, saves_ / 10, saves_ / 2, saves_};
    // Room for every entry up front, so the vector does not reallocate in the middle of the
    // series.
    made_.reserve(static_cast<std::size_t>(saves_));
}

SaveSeries::~SaveSeries()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (ownDir_) fs::remove_all(dir_, ignored);
}

void SaveSeries::Start(std::function<void()> chooseSave, std::function<void()> finished)
{
    chooseSave_ = std::move(chooseSave);
    finished_ = std::move(finished);
    QTimer::singleShot(0, [this] { Next(); });
}

void SaveSeries::Next()
{
    if (made_.empty()) Checkpoint();
    // The turn passes once what the last Save left to the main loop has run too, so that none of
    // it overlaps the other series' Save.
    if (holdingTurn_) {
        // Objects handed to deleteLater are destroyed now, while the turn is still held.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PassTurn();
        holdingTurn_ = false;
    }
    if (made_.size() == static_cast<std::size_t>(saves_) || failed_) {
        Report();
        finished_();
        return;
    }
    // This blocks the thread, event loop included, until the other series hands over its byte.
    if (!AwaitTurn()) {
        std::fprintf(stderr, "the other series stopped taking turns\n");
        failed_ = true;
        // With failed_ set and no turn held, this call goes straight to the report.
        Next();
        return;
    }
    holdingTurn_ = true;
    // Counts 0, 2, 4 take the new name; 1, 3, 5 take the file with content.
    const bool fresh = made_.size() % 2 == 0;
    const fs::path path = dir_ / (fresh ? "new.txt" : "existing.txt");
    // Written again each time because the previous Save emptied it. The temporary stream closes at
    // the end of the statement, before the Save starts and outside the measured time.
    if (!fresh) std::ofstream(path, std::ios::binary) << std::string(4096, 'x');

    if (SaveAs(path)) {
        // The folder keeps the same few entries, so that the dialog lists as much every time.
        if (fresh) fs::remove(path);
        Checkpoint();
    } else {
        failed_ = true;
    }
    QTimer::singleShot(0, [this] { Next(); });
}

bool SaveSeries::AwaitTurn() const
{
    if (waitTurn_ < 0) return true;
    char token;
    for (;;) {
        const ssize_t got = ::read(waitTurn_, &token, 1);
        if (got == 1) return true;
        // Only an interrupted read is repeated. A result of 0 means the other end of the pipe is
        // closed, which ends the series like an error.
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

void SaveSeries::PassTurn() const
{
    if (passTurn_ < 0) return;
    const char token = 0;
    while (::write(passTurn_, &token, 1) < 0 && errno == EINTR) {
    }
}

bool SaveSeries::SaveAs(const fs::path& path)
{
    bool answered = false;
    bool otherWindow = false;
    const QString name = QString::fromStdString(path.string());
    // The user sees the dialog drawn, then types the name. Whatever comes up after it (an error
    // box, which none of these Saves should bring) is noted and closed.
    ModalDriver driver({[&](QWidget& modal) {
                            if (!qobject_cast<QFileDialog*>(&modal)) {
                                otherWindow = true;
                                modal.close();
                                return;
                            }
                            modal.repaint();
                            TypeFileName(modal, name);
                            Press(modal, Qt::Key_Return);
                            answered = true;
                        },
                        [&](QWidget& modal) {
                            otherWindow = true;
                            Press(modal, Qt::Key_Return);
                        }});

    // The clocks enclose the whole command, including what the driver does while the dialog is up,
    // but not the check of the file.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    chooseSave_();
    const double cpuMs = ProcessCpuMs() - cpuStart;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;

    std::error_code error;
    // With an error_code nothing throws: a missing file is simply not regular, and the last test
    // catches a size that could not be read.
    const bool empty = fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 && !error;
    if (!answered || otherWindow || !empty) {
        std::fprintf(stderr, "Save %zu, to %s, %s\n", made_.size() + 1, path.c_str(),
                     !answered      ? "did not show the save dialog"
                     : otherWindow ? "brought up another window"
                                   : "did not leave the file empty");
        return false;
    }
    // Reached only by a Save that passed all the checks, so a failed one never enters the figures.
    made_.push_back({wall.count(), cpuMs});
    return true;
}

void SaveSeries::Checkpoint()
{
    const int done = static_cast<int>(made_.size());
    // Most counts are not checkpoints and cost no reading of /proc.
    if (std::find(checkpoints_.begin(), checkpoints_.end(), done) == checkpoints_.end()) return;
    resident_.emplace_back(done, ResidentKiB());
}

void SaveSeries::Report() const
{
    std::printf("saves=%zu\n", made_.size());
    // A series cut short prints no timings, only its count and the memory readings.
    if (made_.size() == static_cast<std::size_t>(saves_)) {
        const auto tenth = static_cast<std::ptrdiff_t>(made_.size() / 10);
        std::printf("span=%td\n", tenth);
        const auto print = [](const char* name, auto from, auto to) {
            // The member pointers let one loop serve both measures, giving keys such as
            // first_ms_median and last_cpu_ms_mean.
            for (const auto& [key, field] : {std::pair{"ms", &Save::wallMs}, std::pair{"cpu_ms", &Save::cpuMs}}) {
                std::vector<double> values;
                std::transform(from, to, std::back_inserter(values), [field](const Save& save) { return save.*field; });
                std::sort(values.begin(), values.end());
                const std::size_t n = values.size();
                // An even count averages the two middle values: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
                const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
                const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
                std::printf("%s_%s_median=%.3f\n%s_%s_mean=%.3f\n", name, key, median, name, key, mean);
            }
        };
        // With 1000 Saves, tenth is 100: the first group is entries 0 to 99, the last 900 to 999.
        print("first", made_.begin(), made_.begin() + tenth);
        print("last", made_.end() - tenth, made_.end());
    }
    for (const auto& [after, kib] : resident_) std::printf("rss_kib_after_%d=%ld\n", after, kib);
    std::fflush(stdout);
}
