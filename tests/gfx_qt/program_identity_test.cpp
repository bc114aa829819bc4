// The program as the desktop knows it: its windows carry the program's icon, the drawing of
// packaging/pelidor.svg, and belong to its desktop entry.
#include "gfx/qt/program_identity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "gfx/qt/qt_platform.h"

namespace {

// A point of the drawing, in its 64 x 64 units, and its colour there.
struct DrawingPoint {
    double x, y;
    QRgb colour;
    const char* what;
};

constexpr QRgb k_black = 0xFF000000;
constexpr QRgb k_white = 0xFFFFFFFF;

// Points away from the soft edges, at every size the icon comes in.
constexpr DrawingPoint k_drawing_points[] = {
    {4, 4, k_black, "the block at the top left"},
    {12, 4, k_white, "the white between the first two blocks of the top"},
    {12, 60, k_black, "the first block of the bottom"},
    {4, 60, k_white, "the white at the bottom left"},
    {33, 13, k_black, "the top of the ring"},
    {52, 32, k_white, "the gap of the ring"},
    {32, 32, k_white, "the middle of the ring"},
};

// The sizes scripts/make-icon.sh renders.
constexpr int k_icon_sizes[] = {16, 24, 32, 48, 64, 128, 256};

bool near(QRgb shown, QRgb expected) {
    const auto close = [](int a, int b) { return std::abs(a - b) <= 0x20; };
    return close(qRed(shown), qRed(expected)) && close(qGreen(shown), qGreen(expected)) &&
           close(qBlue(shown), qBlue(expected)) && close(qAlpha(shown), qAlpha(expected));
}

std::string hex(QRgb colour) {
    return QString::number(colour, 16).rightJustified(8, QLatin1Char('0')).toUpper().toStdString();
}

QImage picture_of(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icon is the program's: at every size it shows the drawing's colours where the drawing has
// them, and it is not the icon the style gives a window without one.
testing::AssertionResult is_program_icon(const QIcon& icon) {
    if (icon.isNull()) return testing::AssertionFailure() << "the window has no icon";
    for (const int size : k_icon_sizes) {
        const QImage picture = picture_of(icon, size);
        if (picture.size() != QSize(size, size)) {
            return testing::AssertionFailure() << "asked for " << size << " pixels, the icon gives "
                                               << picture.width() << " x " << picture.height();
        }
        for (const DrawingPoint& point : k_drawing_points) {
            const int x = static_cast<int>(point.x * size / 64);
            const int y = static_cast<int>(point.y * size / 64);
            const QRgb shown = picture.pixel(x, y);
            if (!near(shown, point.colour)) {
                return testing::AssertionFailure()
                       << "at " << size << " pixels, " << point.what << " (" << x << ", " << y
                       << ") is " << hex(shown) << ", the drawing has " << hex(point.colour);
            }
        }
    }
    const QIcon style_default = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    if (picture_of(icon, 16) == picture_of(style_default, 16)) {
        return testing::AssertionFailure() << "the icon is the style's default";
    }
    return testing::AssertionSuccess();
}

// The application object is the test program's, shared by all its tests: each test starts from
// one that knows nothing of the program, as a new process does, and then makes the platform.
class ProgramIdentityTest : public testing::Test {
  protected:
    void SetUp() override {
        QApplication::setWindowIcon(QIcon());
        QGuiApplication::setDesktopFileName(QString());
        platform = std::make_unique<gfx::QtPlatform>();
    }

    void open_graphics_window() {
        platform->canvas().open_child(1, "Trainer for eyes");
        gfx::WindowConfig config{980, 650, -1, -1, -1, -1};
        ASSERT_TRUE(platform->canvas().set_window_config(config));
        QCoreApplication::processEvents();
        ASSERT_EQ(platform->mdi_area()->subWindowList().size(), 1);
    }

    std::unique_ptr<gfx::QtPlatform> platform;
};

GTEST_TEST_F(ProgramIdentityTest, FrameAndGraphicsWindowShowTheProgramsIcon) {
    platform->show_frame();
    open_graphics_window();

    EXPECT_TRUE(is_program_icon(platform->frame()->windowIcon())) << "the frame";
    QMdiSubWindow* child = platform->mdi_area()->subWindowList().front();
    EXPECT_EQ(child->windowTitle(), "Trainer for eyes");
    EXPECT_TRUE(is_program_icon(child->windowIcon())) << "the graphics window";
    // Application-wide: the windows Qt makes for the program (message boxes) carry it too.
    EXPECT_TRUE(is_program_icon(QApplication::windowIcon())) << "the application";
}

GTEST_TEST_F(ProgramIdentityTest, AboutBoxShowsTheProgramsIcon) {
    platform->show_frame();
    ASSERT_TRUE(platform->set_about_text("PELIDOR"));
    std::thread(&gfx::QtPlatform::show_about, platform.get()).join();

    QMessageBox* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible()) {
                box = shown;
            }
        }
        return box != nullptr;
    }));
    EXPECT_TRUE(is_program_icon(box->windowIcon())) << "the About box";
    box->accept();
}

GTEST_TEST_F(ProgramIdentityTest, WindowsBelongToTheProgramsDesktopEntry) {
    // Wayland's app id; the desktop looks it up as <name>.desktop, the entry the package installs.
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "pelidor");
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(PELIDOR_SOURCE_DIR "/packaging/%1.desktop")
                                      .arg(QGuiApplication::desktopFileName())));
}

GTEST_TEST_F(ProgramIdentityTest, IconComesInEverySizeItWasRenderedIn) {
    QList<QSize> sizes = gfx::program_icon().availableSizes();
    for (const int size : k_icon_sizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size << " pixels";
    }
    EXPECT_EQ(sizes.size(), static_cast<qsizetype>(std::size(k_icon_sizes)));
}

}  // namespace
