#include "ContainerModule.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole of a regular file of at most kMaxModuleSize bytes; none for anything else.
std::optional<std::string> ReadSmallFile(const std::string& path)
{
    // Without blocking: a FIFO put in the module's place would hold the start-up forever.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
        static_cast<std::size_t>(status.st_size) <= kMaxModuleSize) {
        std::string content(static_cast<std::size_t>(status.st_size) + 1, '\0');
        std::size_t length = 0;
        for (;;) {
            const ssize_t got = read(fd, content.data() + length, content.size() - length);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0) bytes = content.substr(0, length);
                break;
            }
            length += static_cast<std::size_t>(got);
            if (length == content.size()) break;  // it grew past its size while being read
        }
    }
    close(fd);
    return bytes;
}

}  // namespace

std::unique_ptr<ContainerModule> ContainerModule::Open(const std::string& path, std::string language)
{
    std::optional<std::string> bytes = ReadSmallFile(path);
    if (!bytes || !ResourceContainer::Read(*bytes)) return nullptr;
    return std::unique_ptr<ContainerModule>(new ContainerModule(path, std::move(language), *std::move(bytes)));
}

ContainerModule::ContainerModule(std::string fileName, std::string language, std::string bytes)
    : ResourceModule(std::move(fileName), std::move(language)),
      bytes_(std::move(bytes)),
      container_(*ResourceContainer::Read(bytes_))
{
}

std::optional<std::string> ContainerModule::Text(std::string_view name) const
{
    const std::optional<std::string_view> data = container_.Find(name);
    if (!data) return std::nullopt;
    return std::string(*data);
}
