#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <memory>

// An icon made only when it is first drawn or measured, for an icon that is seldom shown: the
// button a menu bar shows only once the window is too narrow for its menus.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // Shared by the copies Qt makes of the icon, so that it is made once.
    struct Deferred {
        std::function<QIcon()> make;  // empty once the icon is made
        QIcon icon;
    };

    const QIcon& Icon();

    std::shared_ptr<Deferred> deferred_;
};
