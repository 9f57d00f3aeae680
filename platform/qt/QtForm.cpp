#include "TForm.h"

#include "FormGeometry.h"
#include "FrameExtents.h"
#include "NativeGeometry.h"
#include "QtText.h"
#include "SaveDialogState.h"
#include "TFormWindow.h"
#include "TSaveDialog.h"
#include "WaylandFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

QColor ToQtColor(const TColor& color)
{
    const QPalette palette = QApplication::palette();
    switch (color.system) {
    case TColor::TSystem::BtnFace: return palette.color(QPalette::Button);
    case TColor::TSystem::WindowText: return palette.color(QPalette::WindowText);
    case TColor::TSystem::Window: return palette.color(QPalette::Base);
    case TColor::TSystem::None: break;
    }
    return QColor(int(color.rgb & 0xFF), int((color.rgb >> 8) & 0xFF), int((color.rgb >> 16) & 0xFF));
}

QFont ToQtFont(const TFont& font)
{
    QFont qtFont(ToQtText(font.Name));
    // A face the system lacks (MS Sans Serif, on most Linux desktops) gives way to its sans-serif.
    qtFont.setStyleHint(QFont::SansSerif);
    // A negative height is the characters' own height in pixels; a positive one includes the
    // line's leading, which Qt's pixel size leaves out, so it is taken as the nearest measure.
    qtFont.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    qtFont.setBold(font.Style & TFont::fsBold);
    qtFont.setItalic(font.Style & TFont::fsItalic);
    qtFont.setUnderline(font.Style & TFont::fsUnderline);
    qtFont.setStrikeOut(font.Style & TFont::fsStrikeOut);
    return qtFont;
}

// Left, Top, Width and Height are the outer frame, while Qt places and sizes what lies inside it,
// so the frame the window manager puts around the window is taken off; none while it is unknown.
void Place(TForm& form)
{
    TForm::TWindow& window = form.Window();
    const TDisplayRect outer = OuterFrame(form, window.widget.devicePixelRatioF());
    const QMargins known = window.frame->Margins().value_or(QMargins());
    const TDisplayRect client = ClientArea(outer, {known.left(), known.top(), known.right(), known.bottom()});
    PlaceInDisplayPixels(window.widget, QRect(client.Left, client.Top, client.Width, client.Height));
}

// Runs `then` once, when the loop idles after the window's first paint.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// A form's save dialogs are made once the form has been drawn, so that the first Save opens as
// fast as the next ones do, without the making of them keeping the window from the screen.
void PrepareSaveDialogsAfterFirstPaint(TForm& form)
{
    new AfterFirstPaint(form.Window().widget, [&form] {
        for (const auto& component : form.Components()) {
            if (auto* dialog = dynamic_cast<TSaveDialog*>(component.get())) TSaveDialog::TDialog::Prepare(*dialog);
        }
    });
}

void ShowNormal(TForm& form)
{
    QWidget& window = form.Window().widget;
    window.show();
    // Shown, the window has the size hints Qt gives it on the display; placed again, it keeps
    // its exact size under them.
    Place(form);
    WaylandFrame::KeepOuterSize(window, form.Width, form.Height);
}

// The manager has said what frame it puts around the window, or the time for its answer is up.
void FrameKnown(TForm& form)
{
    TForm::TWindow& window = form.Window();
    if (!window.placedInItsFrame && window.frame->Margins() &&
        !(window.widget.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        Place(form);
        window.placedInItsFrame = true;
    }
    if (window.showWhenFramed) {
        window.showWhenFramed = false;
        ShowNormal(form);
    }
}

}  // namespace

TForm::TWindow::TWindow(TForm& form) : widget(form) {}

TForm::TWindow::~TWindow() = default;

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

void TForm::CreateHandle()
{
    window_ = std::make_unique<TWindow>(*this);
    TFormWindow& window = window_->widget;
    // The manager works out the frame while the window takes on its caption, font and colour.
    window_->frame = std::make_unique<FrameExtents>(window, [this] { FrameKnown(*this); });
    window.setWindowTitle(ToQtText(Caption));
    window.setFont(ToQtFont(Font));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQtColor(Color));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    Place(*this);
}

void TForm::Show()
{
    QWidget& window = window_->widget;
    PrepareSaveDialogsAfterFirstPaint(*this);
    switch (WindowState) {
    case TWindowState::wsMaximized: window.showMaximized(); break;
    case TWindowState::wsMinimized: window.showMinimized(); break;
    case TWindowState::wsNormal:
        // Mapped before the manager has said what frame it puts around it, the window would
        // open in one place and then jump to another.
        if (window_->frame->Awaited()) {
            window_->showWhenFramed = true;
        } else {
            ShowNormal(*this);
        }
        break;
    }
}
