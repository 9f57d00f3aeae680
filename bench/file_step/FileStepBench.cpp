// The Save command's file step against the least a program can do for the same effect, a bare
// open(O_WRONLY | O_CREAT | O_TRUNC) and close, on the three files Save meets: a new path, an
// empty file and a large one. Wall time, since the kernel's work is what differs.
#include "CreateEmptyFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {
constexpr off_t kLargeSize = 100LL * 1024 * 1024;

enum class Target { NewPath, EmptyFile, LargeFile };

void BareOpenClose(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
    ::close(fd);
}

// Gives the file 100 MB of real blocks again. fallocate is far cheaper than writing them and the
// truncation has the same extents to free; a file system without it gets a sparse file instead.
void FillLarge(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
    if (::fallocate(fd, 0, 0, kLargeSize) != 0 && ::ftruncate(fd, kLargeSize) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), path);
    }
    ::close(fd);
}

std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-file-step-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void FileStep(benchmark::State& state, Target target, void (*step)(const std::string&))
{
    const std::string path = (Folder() / "target").string();
    std::filesystem::remove(path);
    if (target == Target::EmptyFile) BareOpenClose(path);

    for (auto _ : state) {
        // An empty file stays empty after each step, so only the other two need restoring.
        if (target == Target::NewPath) {
            state.PauseTiming();
            ::unlink(path.c_str());
            state.ResumeTiming();
        } else if (target == Target::LargeFile) {
            state.PauseTiming();
            FillLarge(path);
            state.ResumeTiming();
        }
        step(path);
    }
    std::filesystem::remove(path);
}

void Register(const char* name, Target target, void (*step)(const std::string&))
{
    benchmark::RegisterBenchmark(name, FileStep, target, step)->UseRealTime();
}
}  // namespace

int main(int argc, char** argv)
{
    Register("CreateEmptyFile/new_path", Target::NewPath, &CreateEmptyFile);
    Register("bare_open_close/new_path", Target::NewPath, &BareOpenClose);
    Register("CreateEmptyFile/empty_file", Target::EmptyFile, &CreateEmptyFile);
    Register("bare_open_close/empty_file", Target::EmptyFile, &BareOpenClose);
    Register("CreateEmptyFile/100MB_file", Target::LargeFile, &CreateEmptyFile);
    Register("bare_open_close/100MB_file", Target::LargeFile, &BareOpenClose);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
