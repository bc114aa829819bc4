/*
 * Turns pelidor-export's arguments into a Command, or into nothing when their shape is wrong; main
 * answers nothing with the usage text. A lone help or version switch stands by itself. Otherwise
 * an optional --log PATH or --log=PATH must come first, followed by exactly an action word (graph
 * or csv) and one output name. usage_text picks its log-location paragraph and closing line per
 * platform at compile time.
 */
#include "exporter/command_line.h"

namespace exporter {

namespace {

constexpr std::string_view k_log_option = "--log";

// A lone "-" is not option-like, because its size must exceed 1; that is how "-" for the standard
// output gets through.
bool is_option_like(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

std::optional<Command> parse_command_line(std::span<const std::string_view> arguments) {
    // Help and version count only as the sole argument: "--help graph x" has three arguments,
    // falls through, and fails because "--help" is not an action word.
    if (arguments.size() == 1) {
        if (arguments[0] == "--help" || arguments[0] == "-h") return Command{Action::help, {}, {}};
        if (arguments[0] == "--version" || arguments[0] == "-V") {
            return Command{Action::version, {}, {}};
        }
    }

    Command command;
    std::size_t next = 0;
    // starts_with catches "--log" and "--log=…" but also something like "--logx", which reaches
    // the last branch and is rejected. The option is accepted only before the action word.
    if (next < arguments.size() && arguments[next].starts_with(k_log_option)) {
        const std::string_view option = arguments[next];
        // A trailing "--log" with no path fails this test and the next, since its size equals the
        // option's, so it is rejected.
        if (option == k_log_option && next + 1 < arguments.size()) {
            command.log = std::string(arguments[next + 1]);
            next += 2;
        } else if (option.size() > k_log_option.size() && option[k_log_option.size()] == '=') {
            command.log = std::string(option.substr(k_log_option.size() + 1));
            next += 1;
        } else {
            return std::nullopt;
        }
        // An empty path, as in "--log=" or "--log ''", is refused here rather than left to fail on
        // opening.
        if (command.log->empty()) return std::nullopt;
    }

    // Exactly the action and the output must remain: ["--log", "a.rtr", "csv", "out.csv"] leaves
    // next at 2 and 4 - 2 = 2 arguments.
    if (arguments.size() - next != 2) return std::nullopt;
    if (arguments[next] == "graph") {
        command.action = Action::graph;
    } else if (arguments[next] == "csv") {
        command.action = Action::csv;
    } else {
        return std::nullopt;
    }
    // A FILE that looks like an option is more likely a mistyped option than a file name; a
    // file of such a name can still be written as ./-name.
    const std::string_view output = arguments[next + 1];
    if (output.empty() || is_option_like(output)) return std::nullopt;
    command.output = std::string(output);
    return command;
}

// Where the log is looked for is said in the terms of the system's users: on Windows it is the
// folder the Start-menu entry runs the program in.
std::string_view usage_text() {
    return "Usage: pelidor-export [--log PATH] graph FILE.png\n"
           "       pelidor-export [--log PATH] csv FILE.csv\n"
           "       pelidor-export --help | --version\n"
           "\n"
           "Writes the results of PELIDOR without a display: \"graph\" the progress graph as a\n"
           "PNG picture of 980 x 650 pixels, as \"Effect from training\" shows it; \"csv\" one\n"
           "row per record of the graph, as comma-separated values. FILE - is the standard\n"
           "output.\n"
           "\n"
#ifdef _WIN32
           "The results log read is pelidor.rtr in %PELIDOR_HOME%, or else in\n"
           "%LOCALAPPDATA%\\PELIDOR, the folder PELIDOR works in when started from the Start\n"
           "menu; --log PATH reads another one. The log is only read.\n"
#else
           "The results log read is pelidor.rtr in $PELIDOR_HOME, or else in\n"
           "$XDG_DATA_HOME/pelidor, or else in ~/.local/share/pelidor; --log PATH reads\n"
           "another one. The log is only read.\n"
#endif
           "\n"
           "  --log PATH     read this results log\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "\n"
#ifdef _WIN32
           "More in user-guide.txt, in the folder of pelidor-export.exe.\n";
#else
           "Manual page: man pelidor-export.\n";
#endif
}

}  // namespace exporter
