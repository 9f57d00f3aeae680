// Qt's notices of a lost display connection, as its own libraries hold them, are recognised: an
// update of Qt that words them otherwise fails here, not at the end of a user's session.

#include "LostConnectionWarning.h"

#include "CaseName.h"

#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts in a library that speak of a connection that broke, each filled in as Qt fills in
// its printf-style arguments.
std::vector<QString> BrokenConnectionTexts(const QString& library)
{
    QFile file(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + '/' + library);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<QString> texts;
    for (const QByteArray& text : bytes.split('\0')) {
        if (!text.contains("connection broke")) continue;
        QString filled = QString::fromLatin1(text);
        filled.replace(QRegularExpression("%[sd]"), "1");
        texts.push_back(filled);
    }
    return texts;
}

struct QtLibrary {
    const char* name;
    const char* file;
};

class LostConnectionWarning : public testing::TestWithParam<QtLibrary> {};

TEST_P(LostConnectionWarning, IsToldByTheTextsQtPrints)
{
    const char* file = GetParam().file;
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + '/' + file)) {
        GTEST_SKIP() << file << " is not installed: that way to a display is not there";
    }
    const std::vector<QString> texts = BrokenConnectionTexts(file);
    ASSERT_FALSE(texts.empty()) << file << " no longer says that its connection broke";
    for (const QString& text : texts) {
        EXPECT_TRUE(IsLostConnectionWarning(QtWarningMsg, text)) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(QtLibraries, LostConnectionWarning,
                         testing::Values(QtLibrary{"X11", "libQt6XcbQpa.so.6"},
                                         QtLibrary{"Wayland", "libQt6WaylandClient.so.6"}),
                         CaseName());

TEST(LostConnectionWarningOtherwise, IsNoOtherMessage)
{
    EXPECT_FALSE(IsLostConnectionWarning(QtWarningMsg, "QXcbConnection: XCB error: 3 (BadWindow)"));
    EXPECT_FALSE(IsLostConnectionWarning(QtDebugMsg, "The X11 connection broke (error 1). Did the X11 server die?"));
    EXPECT_FALSE(IsLostConnectionWarning(QtWarningMsg, "Warning: The X11 connection broke"));
}

}  // namespace
