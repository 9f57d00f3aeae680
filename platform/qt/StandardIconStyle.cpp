#include "StandardIconStyle.h"

#include "DeferredIconEngine.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

namespace {

// As Qt's common style reads it: from the option where there is one, else the application's.
bool RightToLeft(const QStyleOption* option)
{
    return option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
}

// The icons of the buttons a menu bar or a tool bar shows only once it has run out of room.
bool ShownOnlyWhenOutOfRoom(QStyle::StandardPixmap icon)
{
    return icon == QStyle::SP_ToolBarHorizontalExtensionButton || icon == QStyle::SP_ToolBarVerticalExtensionButton;
}

// Set on the helper's thread. The style asks itself for icons while it makes one; there, the
// asking goes straight to the style chosen.
thread_local bool onHelper = false;

}  // namespace

StandardIconStyle::StandardIconStyle(QStyle* chosen) : QProxyStyle(chosen)
{
    // The name the style factory gave it, for whoever looks the style up by its name.
    setObjectName(chosen->objectName());
}

StandardIconStyle::~StandardIconStyle()
{
    if (helper_.joinable()) helper_.join();
}

void StandardIconStyle::MakeAhead(std::vector<StandardPixmap> icons)
{
    // An icon is a set of pixmaps, and pixmaps may be made off the main thread only where the
    // platform says so. Elsewhere each icon is made when it is asked for, as Qt has it.
    const QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (icons.empty() || helper_.joinable() || !platform ||
        !platform->hasCapability(QPlatformIntegration::ThreadedPixmaps))
        return;
    helperDone_ = false;
    helper_ = std::thread([this, icons = std::move(icons)] {
        onHelper = true;
        MakeAll(icons);
    });
}

void StandardIconStyle::MakeAll(const std::vector<StandardPixmap>& icons)
{
    const bool rightToLeft = RightToLeft(nullptr);
    for (const StandardPixmap icon : icons) {
        Made made{QProxyStyle::standardIcon(icon, nullptr, nullptr), rightToLeft};
        const std::lock_guard<std::mutex> lock(mutex_);
        made_.emplace(icon, std::move(made));
        changed_.notify_all();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    helperDone_ = true;
    changed_.notify_all();
}

void StandardIconStyle::WaitForHelper() const
{
    if (onHelper) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return helperDone_; });
}

QIcon StandardIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (onHelper) return QProxyStyle::standardIcon(icon, option, widget);
    // The main form's menu bar asks for its button's icon as it is made, and seldom shows it:
    // made when first drawn, it stays out of the program's start-up.
    if (ShownOnlyWhenOutOfRoom(icon)) {
        QStyleOption asked;
        asked.direction = RightToLeft(option) ? Qt::RightToLeft : Qt::LeftToRight;
        return QIcon(new DeferredIconEngine([style = QPointer<const StandardIconStyle>(this), icon, asked] {
            if (!style) return QIcon();
            style->WaitForHelper();
            return style->QProxyStyle::standardIcon(icon, &asked, nullptr);
        }));
    }
    if (option == nullptr) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this, icon] { return helperDone_ || made_.count(icon) != 0; });
        // Asked for without an option, Qt's icon is the same for every widget: the one made
        // ahead is handed out, unless the text has since changed its direction.
        if (const auto it = made_.find(icon); it != made_.end() && it->second.rightToLeft == RightToLeft(nullptr))
            return it->second.icon;
    }
    WaitForHelper();
    return QProxyStyle::standardIcon(icon, option, widget);
}

StandardIconStyle* ApplicationIconStyle()
{
    return dynamic_cast<StandardIconStyle*>(QApplication::style());
}
