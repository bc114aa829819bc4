#include "gfx/qt/qt_program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gfx/qt/display_check.h"
#include "gfx/qt/qt_platform.h"
#include "gfx/run_program.h"

namespace gfx {

void run_qt_program(int argc, char** argv, const std::function<bool(Canvas&)>& startup_hook,
                    const std::function<void(Canvas&)>& program) {
    // QApplication keeps a reference to the argument count for its whole life.
    static int argument_count = argc;
    std::unique_ptr<QApplication> application;
    if (!QApplication::instance()) application = make_application(argument_count, argv);

    // Never destroyed: the process ends while the program thread may still use it.
    auto* platform = new QtPlatform;
    // The hook builds the menus; the platform makes none of its own, whatever the hook returns.
    if (startup_hook) startup_hook(platform->canvas());
    platform->show_frame();

    start_program_thread(*platform, program);

    const int status = QApplication::exec();
    // The event loop only ends when the platform quits the application.
    std::fflush(nullptr);
    std::_Exit(status);
}

void run_program(int argc, char** argv, const std::function<bool(Canvas&)>& startup_hook,
                 const std::function<void(Canvas&)>& program) {
    run_qt_program(argc, argv, startup_hook, program);
}

}  // namespace gfx
