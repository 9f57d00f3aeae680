#pragma once

#include "TComponent.h"
#include "TForm.h"

#include <exception>
#include <functional>
#include <string>

// The one application object, made by the platform before the program's own code runs. It owns
// the forms, runs the message loop, and is the one place where an error that escapes an event
// handler is caught and shown to the user.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Brings the windowing system up. A program with no start-up hook needs nothing else here.
    void Initialize();

    // Makes a form owned by the application, stores it in `reference` and loads its layout; the
    // first form made is the main form. If loading fails, the error goes on to the caller: in the
    // program it leaves main, and the terminate handler reports it and ends the process.
    template <class Form>
    void CreateForm(Form*& reference);

    // Shows the main form and runs the message loop until the program is told to terminate,
    // then shuts down: the forms are freed and the windowing system let go.
    void Run();

    // Ends the message loop, and any modal loop running inside it.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Runs one event handler, catching whatever escapes it and handing it to HandleException.
    // The platform calls every handler through here, and nothing else catches.
    void Dispatch(const std::function<void()>& handler);

    // The reporter: drops an EAbort, and shows anything else in an error box under the title.
    void HandleException(const std::exception& error);

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

private:
    void CancelMouseCapture();
    void ShowError(const std::string& text);

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;

template <class Form>
void TApplication::CreateForm(Form*& reference)
{
    Form& form = Make<Form>();
    reference = &form;
    form.Load();
    if (!mainForm_) mainForm_ = &form;
}
