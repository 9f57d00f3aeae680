#include "TApplication.h"

#include "DefaultTitle.h"
#include "EAbort.h"
#include "ExecutablePath.h"
#include "FullStop.h"

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(Exception("Unknown exception"));
    }
}

void TApplication::HandleException(const std::exception& error)
{
    CancelMouseCapture();
    if (dynamic_cast<const EAbort*>(&error)) return;
    const auto* exception = dynamic_cast<const Exception*>(&error);
    ShowError(WithFullStop(exception ? exception->Message() : error.what()));
}

void TApplication::FreeForm(TForm& form)
{
    if (mainForm_ == &form) mainForm_ = nullptr;
    Free(form);
}
