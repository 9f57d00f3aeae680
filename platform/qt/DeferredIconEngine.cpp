/*
 * Passes painting and size queries on to a QIcon that a supplied function builds at the first such
 * request; key() and clone() do not trigger it.
 */
#include "DeferredIconEngine.h"

#include <utility>

DeferredIconEngine::DeferredIconEngine(std::function<QIcon()> make)
    : deferred_(std::make_shared<Deferred>(Deferred{std::move(make), {}}))
{
}

const QIcon& DeferredIconEngine::Icon()
{
    if (deferred_->make) {
        deferred_->icon = deferred_->make();
        // Cleared only after the call returns, so a function that throws is tried again next time;
        // clearing it also frees what it captured.
        deferred_->make = nullptr;
    }
    return deferred_->icon;
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Icon().actualSize(size, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Icon().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return Icon().pixmap(size, scale, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return Icon().availableSizes(mode, state);
}

QString DeferredIconEngine::key() const
{
    return QStringLiteral("DeferredIconEngine");
}

QIconEngine* DeferredIconEngine::clone() const
{
    // Copies the shared pointer, so an icon made through either engine serves both.
    return new DeferredIconEngine(*this);
}
