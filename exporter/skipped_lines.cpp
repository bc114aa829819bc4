#include "exporter/skipped_lines.h"

#include <variant>

#include "results/log_layout.h"
#include "results/log_reader.h"
#include "textio/layout.h"

namespace exporter {

namespace {

namespace layout = results::log_layout;

// The text as it can be shown on a terminal: a byte that is not printable ASCII (a control
// character, a byte of another code page) is shown as "?".
std::string printable(std::string_view text) {
    std::string shown;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        shown += (byte >= 0x20 && byte < 0x7F) ? character : '?';
    }
    return shown;
}

std::string without_surrounding_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "holds asterisks" (a value too large for its field when it was written), or the text it
// holds.
std::string what_field_holds(std::string_view line, const textio::Field& field) {
    const std::string text = without_surrounding_blanks(textio::text_at(line, field));
    if (text.find_first_not_of('*') == std::string::npos) return "holds asterisks";
    return "holds \"" + printable(text) + "\", not a number";
}

// The fields that keep the record from the graph: those it plots, the date and the time.
template <class Record>
std::string unreadable_fields(std::string_view line, const results::RecordLine& read) {
    std::string phrase;
    for (const layout::BoundField<Record>& bound : layout::table_of<Record>()) {
        if (bound.use != layout::Use::plotted) continue;
        bool unreadable = false;
        for (const std::string_view name : read.unreadable) unreadable |= name == bound.field.name;
        if (!unreadable) continue;
        phrase += phrase.empty() ? "whose " : " and whose ";
        phrase.append(bound.field.name).append(" field ");
        phrase += what_field_holds(line, bound.read_field());
    }
    return phrase;
}

template <class Record>
std::string reason_for(std::string_view line, const results::RecordLine& read, const char* kind) {
    const std::string record = std::string("a ") + kind + " record ";
    const std::size_t length = layout::line_length<Record>();
    if (read.cut_short) {
        return record + "cut short after " + std::to_string(line.size()) + " of its " +
               std::to_string(length) + " characters";
    }
    if (!read.plotted_fields_read) return record + unreadable_fields<Record>(line, read);
    return record + "dated " + printable(textio::text_at(line, layout::day)) + "." +
           printable(textio::text_at(line, layout::month)) + "." +
           printable(textio::text_at(line, layout::year)) + ", not a day of the calendar";
}

}  // namespace

std::optional<std::string> skip_reason(std::string_view log_line) {
    if (log_line.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    const std::optional<results::RecordLine> read = results::read_record(log_line);
    if (!read) {
        const auto mark = static_cast<std::size_t>(layout::training_mark.column - 1);
        if (log_line.size() < mark + 2) {
            return "a line of " + std::to_string(log_line.size()) +
                   " characters, too short to be a record";
        }
        return "neither a sight check nor a training record: columns 48-49 hold \"" +
               printable(log_line.substr(mark, 2)) + "\"";
    }
    if (read->drawable()) return std::nullopt;
    if (std::holds_alternative<results::SightCheckRecord>(read->record)) {
        return reason_for<results::SightCheckRecord>(log_line, *read, "sight check");
    }
    return reason_for<results::TrainingRecord>(log_line, *read, "training");
}

void SkippedLines::add(long long number, const std::string& reason) {
    ++count;
    if (named.size() < k_named_skipped_lines) named.push_back({number, reason});
}

std::vector<std::string> skipped_report(const SkippedLines& skipped, const std::string& log_path) {
    if (skipped.count == 0) return {};
    std::vector<std::string> report;
    report.push_back(std::to_string(skipped.count) + " line" + (skipped.count == 1 ? "" : "s") +
                     " of " + log_path + " skipped, not a record the graph can draw:");
    for (const SkippedLine& line : skipped.named) {
        report.push_back("  line " + std::to_string(line.number) + ": " + line.reason);
    }
    const long long rest = skipped.count - static_cast<long long>(skipped.named.size());
    if (rest > 0) report.push_back("  and " + std::to_string(rest) + " more");
    return report;
}

}  // namespace exporter
