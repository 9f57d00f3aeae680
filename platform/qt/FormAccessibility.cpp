#include "FormAccessibility.h"

#include "TFormWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* FormWindowInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // A window's name is its title; the frame's children are those of the widget.
    return TFormWindow::Of(widget) ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

}  // namespace

void InstallFormAccessibility()
{
    QAccessible::installFactory(FormWindowInterface);
}
