// Times the progress graph on the headless platform: reading a results log of many
// records twice and drawing it, and the peak resident memory while it does so.
// Usage: graph_bench [records ...]   (default: 100000 1000000)

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/trainer_window.h"
#include "gfx/headless/headless_platform.h"
#include "results/log_reader.h"
#include "results/progress_graph.h"
#include "results/results_log.h"
#include "state/shared_state.h"

namespace {

// A log of `records` lines spread over about 1000 days from 1 January 2010, a sight check
// after every four trainings, written line by line.
void write_log(int records) {
    // Records per simulated day, never below 1: 100000 records give 100 a day over 1000 days,
    // while 500 records give one a day over 500 days.
    const int per_day = std::max(1, records / 1000);
    // The log goes to results::k_log_file in the current folder, which main has made a private
    // temporary folder; trunc replaces the log of the previous count.
    std::ofstream out(results::k_log_file, std::ios::binary | std::ios::trunc);
    out << results::log_header() << "\r\n";
    for (int index = 0; index < records; ++index) {
        const int day_number = index / per_day;  // days after 1 January 2010
        results::TimeStamp stamp;
        // Each simulated year has 12 months of 28 days (336 days), so every date is valid. For
        // example, day 400 gives 400 % 336 = 64, so year 2011, month 1 + 64 / 28 = 3, day 1 + 64 %
        // 28 = 9.
        stamp.year = 2010 + day_number / 336;
        stamp.month = 1 + (day_number % 336) / 28;
        stamp.day = 1 + day_number % 28;
        // A day's records are spread from 08:00 (28800 s) over 12 hours (43200 s). With 100 a day
        // the step is 432 s, so the last record (index % 100 = 99) is at 71568 s, which is
        // 19:52:48.
        const int second_of_day = 28800 + (index % per_day) * (43200 / per_day);
        stamp.hour = second_of_day / 3600;
        stamp.minute = second_of_day / 60 % 60;
        stamp.second = second_of_day % 60;
        // Every fifth record (indices 4, 9, 14, …) is a sight check, so four trainings come before
        // each one.
        if (index % 5 == 4) {
            const results::SightCheckRecord record{
                stamp, 200.0f, 15.6f, 1080, 1920, 0.5f + static_cast<float>(index % 7) / 10.0f};
            out << results::format_record(record) << "\r\n";
        } else {
            results::TrainingRecord record;
            record.stamp = stamp;
            // The fields cycle with different periods (11, 8 and 13), so neighbouring records
            // differ and the graph has varied values to draw.
            record.DIST = 150.0f + static_cast<float>(index % 11) * 10.0f;
            record.Is = 2 + index % 8;
            record.NVOL = 100;
            record.NTRUE = 90;
            record.NERR = 6;
            record.NNOANS = 4;
            record.TAV = 0.5f + static_cast<float>(index % 13) / 10.0f;
            record.NPUP = 16;
            out << results::format_record(record) << "\r\n";
        }
    }
}

// getrusage reports the process's largest resident set so far, in KiB on Linux. It never falls, so
// "peak after" also carries the maximum of every earlier count.
long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// This is processor time of the whole process, summed over its threads, in milliseconds; unlike
// wall time, it excludes waiting while other work runs.
double cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Best and median, over `runs` calls, of the wall-clock and of the processor time in
// milliseconds. The processor time is the steadier figure on a machine shared with other work.
struct Timings {
    double best_wall = 0, median_wall = 0, best_cpu = 0, median_cpu = 0;
};

// Wall and processor lists are sorted separately, so the best and median of each may come from
// different runs. The middle index size / 2 is the true median for the odd run counts used here:
// index 3 of 7, index 1 of 3.
template <typename Action>
Timings timed(int runs, Action&& action) {
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = cpu_ms();
        action();
        cpus.push_back(cpu_ms() - cpu_start);
        walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    const size_t middle = walls.size() / 2;
    return {walls.front(), walls[middle], cpus.front(), cpus[middle]};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int index = 1; index < argc; ++index) counts.push_back(std::atoi(argv[index]));
    if (counts.empty()) counts = {100000, 1000000};

    // The folder is named by process id so that two benches running at once never share a log. The
    // previous folder is kept to be entered again before removal.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("pelidor-graph-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    gfx::HeadlessPlatform canvas;
    app::prepare_trainer(canvas.canvas());
    canvas.set_user([](gfx::HeadlessPlatform&) { state::store(state::run().MEVENT, 1); });
    // This first call runs before any log is written, so any one-time setup cost is kept out of
    // the first count's timings.
    results::TRITOUT(canvas.canvas());  // fonts and caches warmed on an empty log

    std::printf("TRITOUT: read twice and draw; one pass: read and parse once, no drawing.\n");
    std::printf("Times in ms, best / median (wall, then processor); peak resident KiB.\n");
    std::printf("%9s %11s %23s %23s %11s %11s\n", "records", "log bytes", "TRITOUT wall | cpu",
                "one pass wall | cpu", "peak before", "peak after");
    for (const int count : counts) {
        write_log(count);
        const auto bytes = std::filesystem::file_size(results::k_log_file);
        // Measured after the log is written but before any timing, so the two columns bracket what
        // reading and drawing add.
        const long peak_before = peak_resident_kib();
        // Seven runs up to 100000 records and three above, because each pass over a million-record
        // log takes far longer.
        const int runs = count <= 100000 ? 7 : 3;
        const Timings graph = timed(runs, [&canvas] { results::TRITOUT(canvas.canvas()); });
        const Timings pass = timed(runs, [] { results::scan_log_span(results::k_log_file); });
        std::printf("%9d %11ju %5.0f/%5.0f | %5.0f/%5.0f %5.0f/%5.0f | %5.0f/%5.0f %11ld %11ld\n",
                    count, static_cast<uintmax_t>(bytes), graph.best_wall, graph.median_wall,
                    graph.best_cpu, graph.median_cpu, pass.best_wall, pass.median_wall,
                    pass.best_cpu, pass.median_cpu, peak_before, peak_resident_kib());
    }

    // The old folder is entered again first, so the temporary folder is no longer the working
    // folder when it is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    return 0;
}
