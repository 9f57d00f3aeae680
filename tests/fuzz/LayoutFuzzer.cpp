// libFuzzer's entry: any text, read and applied as a form's layout, either binds or is refused
// with an EReadError that names the resource and a line. Anything else aborts, so that libFuzzer
// keeps the input: another exception, a refusal that does not say where, or the sanitizers'
// findings.

#include "LayoutTrial.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const LayoutTrial trial = TryLayout(text);
        if (!trial.applied && !NamesResourceAndLine(trial.refusal, text)) {
            std::fprintf(stderr, "refused without naming the resource and a line: %s\n", trial.refusal.c_str());
            std::abort();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s escaped: %s\n", typeid(error).name(), error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "an exception of unknown type escaped\n");
        std::abort();
    }
    return 0;
}
