// The application's style hands out the standard icons its helper made ahead, and they are the
// icons the style it stands for makes: the same pixels at every size, in either direction of
// text, whether the helper is done or still at work when they are asked for.
#include "StandardIconStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Pixmap = QStyle::StandardPixmap;

// The save dialog's icons, one the style makes by turning another round (back), and one it
// makes only on demand.
const std::vector<Pixmap> kAhead{QStyle::SP_DialogSaveButton, QStyle::SP_DialogCancelButton, QStyle::SP_ArrowBack,
                                 QStyle::SP_FileDialogToParent, QStyle::SP_DirIcon, QStyle::SP_FileIcon};
constexpr Pixmap kNotAhead = QStyle::SP_MessageBoxWarning;

// What an icon shows: its sizes, and its pixels at each.
std::vector<QImage> Pixels(const QIcon& icon)
{
    std::vector<QImage> images;
    for (const QSize& size : icon.availableSizes()) images.push_back(icon.pixmap(size).toImage());
    return images;
}

class StandardIconStyleTest : public testing::Test {
protected:
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }

    // A style made by the factory as Qt makes the application's, and one wrapped in ours.
    std::unique_ptr<QStyle> plain{QStyleFactory::create("Fusion")};
    std::unique_ptr<StandardIconStyle> ours = std::make_unique<StandardIconStyle>(QStyleFactory::create("Fusion"));
};

TEST_F(StandardIconStyleTest, HandsOutTheIconsTheStyleItStandsForMakes)
{
    ours->MakeAhead(kAhead);
    // Asked for at once, while the helper is still at work, and again once it is done.
    for (int round = 0; round < 2; ++round) {
        for (const Pixmap icon : kAhead) {
            SCOPED_TRACE(testing::Message() << "icon " << icon << ", round " << round);
            const std::vector<QImage> expected = Pixels(plain->standardIcon(icon));
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(Pixels(ours->standardIcon(icon)), expected);
        }
        EXPECT_EQ(Pixels(ours->standardIcon(kNotAhead)), Pixels(plain->standardIcon(kNotAhead)));
        ours->WaitForHelper();
    }
}

TEST_F(StandardIconStyleTest, AnIconMadeForOneDirectionIsNotHandedOutForTheOther)
{
    ours->MakeAhead({QStyle::SP_ArrowBack, QStyle::SP_ArrowForward});
    ours->WaitForHelper();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    for (const Pixmap icon : {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward}) {
        SCOPED_TRACE(testing::Message() << "icon " << icon);
        const std::vector<QImage> rightToLeft = Pixels(plain->standardIcon(icon));
        EXPECT_EQ(Pixels(ours->standardIcon(icon)), rightToLeft);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        EXPECT_NE(Pixels(plain->standardIcon(icon)), rightToLeft) << "the test shows nothing in this style";
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
}

TEST_F(StandardIconStyleTest, MakesTheIconOfAButtonShownOnlyOnOverflowWhenItIsFirstDrawn)
{
    ours->MakeAhead(kAhead);
    const Pixmap overflow = QStyle::SP_ToolBarHorizontalExtensionButton;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(testing::Message() << "direction " << direction);
        QApplication::setLayoutDirection(direction);
        const QIcon asked = ours->standardIcon(overflow);
        const std::vector<QImage> expected = Pixels(plain->standardIcon(overflow));
        // Drawn later, it still points the way the text ran when it was asked for.
        QApplication::setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_FALSE(asked.isNull());
        EXPECT_EQ(Pixels(asked), expected);
    }
}

TEST_F(StandardIconStyleTest, GoesWhileItsHelperIsStillAtWork)
{
    ours->MakeAhead(kAhead);
    ours.reset();
    SUCCEED();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
