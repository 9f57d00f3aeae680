#include "TForm.h"

#include "FrameExtents.h"
#include "NativeGeometry.h"
#include "QtText.h"
#include "TFormWindow.h"
#include "WaylandFrame.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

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

}  // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

void TForm::CreateHandle()
{
    window_ = std::make_unique<TWindow>(*this);
    TFormWindow& window = window_->widget;
    // Left, Top, Width and Height are the outer frame, while Qt places and sizes what lies inside
    // it until the window manager has framed the window; so the frame is taken off. The manager
    // works out the frame while the window takes on its caption, font and colour.
    FrameExtents frameExtents(window);
    window.setWindowTitle(ToQtText(Caption));
    window.setFont(ToQtFont(Font));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQtColor(Color));
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    // The layout's pixels are those of its PixelsPerInch; the desktop's scale turns them into
    // the display's, in which the frame is measured, rounded to the nearest (halves away from
    // zero).
    const qreal scale = window.devicePixelRatioF() * 96 / PixelsPerInch;
    const auto pixels = [scale](int layoutPixels) { return int(std::lround(layoutPixels * scale)); };
    const QRect outer(pixels(Left), pixels(Top), pixels(Width), pixels(Height));
    const QMargins frame = frameExtents.Margins();
    SetNativeGeometry(window, QRect(outer.x() + frame.left(), outer.y() + frame.top(),
                                    std::max(1, outer.width() - frame.left() - frame.right()),
                                    std::max(1, outer.height() - frame.top() - frame.bottom())));
}

void TForm::Show()
{
    QWidget& window = window_->widget;
    switch (WindowState) {
    case TWindowState::wsMaximized: window.showMaximized(); break;
    case TWindowState::wsMinimized: window.showMinimized(); break;
    case TWindowState::wsNormal:
        window.show();
        KeepNativeSize(window);
        WaylandFrame::KeepOuterSize(window, Width, Height);
        break;
    }
}
