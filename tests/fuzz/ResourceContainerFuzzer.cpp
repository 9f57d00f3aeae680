// libFuzzer's entry for the resource container reader, which reads translated resource modules
// from outside the program: any bytes are either refused or read as exactly the container they
// spell out, which written again gives the same bytes. Anything else aborts, so that libFuzzer
// keeps the input; the sanitizers catch a read outside the bytes.

#include "ResourceContainer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<ResourceContainer> container = ResourceContainer::Read(bytes);
    if (!container) return 0;
    std::string written = "QuorvelResources 1 " + std::to_string(container->Resources().size()) + "\n";
    for (const auto& [name, content] : container->Resources()) {
        written += std::string(name) + " " + std::to_string(content.size()) + "\n" + std::string(content);
        if (container->Find(name) != content) {
            std::fprintf(stderr, "%s is not found as read\n", std::string(name).c_str());
            std::abort();
        }
    }
    if (written != bytes) {
        std::fprintf(stderr, "read as a container other than the bytes spell out\n");
        std::abort();
    }
    return 0;
}
