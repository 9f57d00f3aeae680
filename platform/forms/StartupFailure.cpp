/*
 * Rethrows the exception in flight to sort it by type, then builds the report from its class, its
 * message and the executable's file name.
 */
#include "StartupFailure.h"

#include "Exception.h"
#include "ExecutablePath.h"
#include "FullStop.h"

#include <exception>

std::string UncaughtErrorText()
{
    std::string className = "Exception";
    std::string message = "Unknown exception";
    try {
        if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
    } catch (const Exception& error) {
        className = error.ClassName();
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    const std::string path = ExecutablePath();
    // Without a delimiter, npos + 1 wraps to 0 and the whole path is kept.
    const std::string executable = path.substr(path.find_last_of(kPathDelimiters) + 1);
    return "Exception " + className + " in module " + executable + ".\n" + WithFullStop(message);
}
