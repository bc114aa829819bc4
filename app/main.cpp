#include "app/main_program.h"
#include "app/menus.h"
#include "gfx/run_program.h"

// PELIDOR, a trainer for eyes: the platform of this build (the Qt window on Linux, Win32
// windows on Windows) runs the start-up hook, then the main program on a thread of its own.
// The program ends only through the platform.
int main(int argc, char** argv) {
    gfx::run_program(
        argc, argv, [](gfx::Canvas& canvas) { return app::INITIALSETTINGS(canvas); },
        [](gfx::Canvas& canvas) { app::main_program(canvas); });
}
