// stampexec FILE PROGRAM [ARGUMENT...]: writes CLOCK_MONOTONIC in nanoseconds to FILE, then
// replaces itself with PROGRAM. The program keeps this process's id, so whoever started
// stampexec holds the program's pid, and the stamp is the last moment before the program's exec.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: stampexec FILE PROGRAM [ARGUMENT...]\n");
        return 64;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr) {
        std::fprintf(stderr, "stampexec: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    if (std::fclose(file) != 0) return 1;
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "stampexec: %s: %s\n", argv[2], std::strerror(errno));
    return 127;
}
