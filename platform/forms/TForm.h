#pragma once

#include "TColor.h"
#include "TComponent.h"
#include "TFont.h"

#include <memory>
#include <string>

class TMainMenu;
struct TFormClass;

// A top-level window whose layout is data: when the application creates the form, the layout
// resource named after its class (TForm1 reads TFORM1) makes its components and sets its
// properties. Left, Top, Width and Height are the outer frame, caption and menu bar included.
class TForm : public TComponent {
public:
    enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

    explicit TForm(TComponent* owner);
    ~TForm() override;

    // What the form's class publishes; every form class lists it once.
    virtual const TFormClass& ClassInfo() const = 0;

    // Reads the layout resource, makes the window and its menu bar. Called once, by the
    // application that creates the form.
    void Load();

    void Show();

    int Left = 0;
    int Top = 0;
    int Width = 320;
    int Height = 240;
    std::string Caption;
    TColor Color = clBtnFace;
    TFont Font;
    TMainMenu* Menu = nullptr;
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    TWindowState WindowState = TWindowState::wsNormal;

    // The toolkit's window behind the form, kept by the backend.
    struct TWindow;
    TWindow& Window() const { return *window_; }

private:
    void CreateHandle();

    std::unique_ptr<TWindow> window_;
};
