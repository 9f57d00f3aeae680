#include "TApplication.h"

#include "DefaultTitle.h"
#include "EAbort.h"
#include "ExecutablePath.h"
#include "FullStop.h"
#include "TranslatedResources.h"

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

TApplication::TApplication()
    : TComponent(nullptr), title_(DefaultTitle(ExecutablePath(), kPathDelimiters))
{
    LoadTranslatedResources();
}

TApplication::~TApplication() = default;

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
    // Tested after the mouse capture is cancelled, so a silent abort releases it too.
    if (dynamic_cast<const EAbort*>(&error)) return;
    const auto* exception = dynamic_cast<const Exception*>(&error);
    ShowError(WithFullStop(exception ? exception->Message() : error.what()));
}
