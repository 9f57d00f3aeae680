#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The style Qt chose for the application, drawing exactly as it does, but for the standard icons
// Qt's save dialog asks for: made on a helper thread while the main window is first shown, then
// kept. The dialog asks for some twenty as it is made, each read from several images, and it is
// made when the user first asks to save.
class StandardIconStyle : public QProxyStyle {
public:
    // Takes the style over, as a proxy style does.
    explicit StandardIconStyle(QStyle* chosen);
    ~StandardIconStyle() override;

    // Starts making these icons, in this order, on a helper thread. Qt's icon loader is not made
    // for two threads: until the helper is done, it alone uses the loader. An icon asked of the
    // style meanwhile waits until the helper has made it, or, if it is not one of these, until
    // the helper is done; whoever uses the loader otherwise must wait for that first
    // (WaitForHelper).
    void MakeAhead(std::vector<StandardPixmap> icons);
    void WaitForHelper() const;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    struct Made {
        QIcon icon;
        bool rightToLeft;  // Qt's back and forward point the way the text runs
    };

    void MakeAll(const std::vector<StandardPixmap>& icons);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<StandardPixmap, Made> made_;
    bool helperDone_ = true;
    std::thread helper_;
};

// The application's style, once the program has put it in place; else null.
StandardIconStyle* ApplicationIconStyle();
