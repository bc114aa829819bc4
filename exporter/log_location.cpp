/*
 * Builds the default log path from an Environment lookup passed in, so any lookup function can
 * stand in for the real one. The first variable with a non-empty value decides; its folder is not
 * checked for existence. Only the separator differs: "/" on POSIX and "\" on Windows.
 */
#include "exporter/log_location.h"

#include <string_view>

#include "results/results_log.h"

namespace exporter {

namespace {

std::optional<std::string> variable(const Environment& environment, const char* name) {
    const char* value = environment(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<std::string> default_log_path(const Environment& environment) {
    std::string folder;
    if (const auto home = variable(environment, "PELIDOR_HOME")) {
        folder = *home;
    } else if (const auto data = variable(environment, "XDG_DATA_HOME")) {
        // For example, XDG_DATA_HOME=/d gives /d/pelidor/ followed by the log's file name.
        folder = *data + "/pelidor";
    } else if (const auto home_folder = variable(environment, "HOME")) {
        folder = *home_folder + "/.local/share/pelidor";
    } else {
        return std::nullopt;
    }
    return folder + "/" + results::k_log_file;
}

std::optional<std::string> default_windows_log_path(const Environment& environment) {
    std::string folder;
    if (const auto home = variable(environment, "PELIDOR_HOME")) {
        folder = *home;
    } else if (const auto local = variable(environment, "LOCALAPPDATA")) {
        folder = *local + "\\PELIDOR";
    } else {
        return std::nullopt;
    }
    return folder + "\\" + results::k_log_file;
}

}  // namespace exporter
