#pragma once
// What the passes must keep, whatever the input: checks shared by the fuzz
// targets and the tests.
//
// The lines of the input are found here by the byte rules of the line files,
// written out plainly (one walk over all the bytes, no blocks), so that the
// checks do not lean on TLineReader, which they also check:
// - bytes 0 to 32 but 26 before a line are skipped; a 26 there ends the input;
// - a line runs to the next LF or the end of the input; its text ends before
//   a 26, and a second 26 in the rest of that physical line ends the input;
// - every CR is left out.
// Where that would lose or join text, the file fails instead (ReadingFault):
// a byte above 32 after a 26 that ends the input or on the rest of a line
// after a 26 in it; a CR alone inside a line with a byte above 32 after it.
//
// Each check returns an empty string when the property holds, else what is
// wrong, naming the first line at fault.

#include "EInOutError.h"
#include "PassReport.h"
#include "ScanSettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mpremark::check {

using TLines = std::vector<std::string>;

inline TLines ReadMapLines(std::string_view bytes)
{
    TLines lines;
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    for (;;) {
        while (pos < size && static_cast<unsigned char>(bytes[pos]) <= 32 && bytes[pos] != 26)
            ++pos;
        if (pos == size || bytes[pos] == 26)
            return lines;
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = size;
        std::string_view physical = bytes.substr(pos, end - pos);
        bool stop = false;
        const std::size_t z = physical.find('\x1a');
        if (z != std::string_view::npos) {
            stop = physical.find('\x1a', z + 1) != std::string_view::npos;
            physical = physical.substr(0, z);
        }
        std::string line;
        for (std::size_t cr; (cr = physical.find('\r')) != std::string_view::npos;) {
            line.append(physical.substr(0, cr));
            physical.remove_prefix(cr + 1);
        }
        line.append(physical);
        lines.push_back(std::move(line));
        if (stop)
            return lines;
        pos = end < size ? end + 1 : end;
    }
}

// Why reading the bytes fails, and at which line (counted from 1): the first
// fault as a reader meets it; none when the rules above lose nothing.
struct TReadingFault {
    EInOutError::TCause Cause;
    std::uint64_t Line;
};

inline std::optional<TReadingFault> ReadingFault(std::string_view bytes)
{
    using TCause = EInOutError::TCause;
    const auto above32 = [](std::string_view some) {
        for (const char c : some)
            if (static_cast<unsigned char>(c) > 32)
                return true;
        return false;
    };
    const auto lineAt = [bytes](std::size_t pos) {
        return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.begin() + pos, '\n')) + 1;
    };
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    for (;;) {
        while (pos < size && static_cast<unsigned char>(bytes[pos]) <= 32 && bytes[pos] != 26)
            ++pos;
        if (pos == size)
            return std::nullopt;
        if (bytes[pos] == 26) {
            if (above32(bytes.substr(pos + 1)))
                return TReadingFault{TCause::CtrlZBeforeTheEnd, lineAt(pos)};
            return std::nullopt;
        }
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? size : lf;
        std::string_view text = bytes.substr(pos, end - pos);
        std::optional<std::size_t> endingCtrlZ;  // a second 26 in the line
        // The line's text ends at a 26, or before the CR of its CR LF. A CR
        // alone in it, with text after it, is the line's first fault.
        const std::size_t z = text.find('\x1a');
        std::string_view before = text.substr(0, z);
        if (z == std::string_view::npos && !before.empty() && before.back() == '\r')
            before.remove_suffix(1);
        const std::size_t cr = before.find('\r');
        if (cr != std::string_view::npos && above32(before.substr(cr + 1)))
            return TReadingFault{TCause::LoneCr, lineAt(pos)};
        if (z != std::string_view::npos) {
            const std::size_t second = text.find('\x1a', z + 1);
            if (above32(text.substr(z + 1, second == std::string_view::npos ? std::string_view::npos : second - z - 1)))
                return TReadingFault{TCause::CtrlZBeforeTheEnd, lineAt(pos)};
            if (second != std::string_view::npos)
                endingCtrlZ = pos + second;
        }
        if (endingCtrlZ) {
            if (above32(bytes.substr(*endingCtrlZ + 1)))
                return TReadingFault{TCause::CtrlZBeforeTheEnd, lineAt(pos)};
            return std::nullopt;
        }
        if (lf == std::string_view::npos)
            return std::nullopt;
        pos = lf + 1;
    }
}

// A line for a message: printable, escaped, cut short.
inline std::string Shown(std::string_view line)
{
    std::string shown = "\"";
    for (std::size_t i = 0; i < line.size() && i < 60; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    if (line.size() > 60)
        shown += "...(" + std::to_string(line.size()) + " bytes)";
    return shown + "\"";
}

// The lines of a text a pass wrote: each line's bytes followed by CR LF,
// with no CR, LF or byte 26 in a line. Returns what is wrong, if anything.
inline std::string SplitWritten(std::string_view text, std::vector<std::string_view>& lines)
{
    lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(std::string_view("\r\n\x1a", 3), start);
        if (end == std::string_view::npos)
            return "the last line " + Shown(text.substr(start)) + " has no CR LF";
        if (text[end] != '\r' || end + 1 >= text.size() || text[end + 1] != '\n')
            return "line " + std::to_string(lines.size() + 1) + " " + Shown(text.substr(start, end - start + 1)) +
                   " holds a CR, LF or byte 26";
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return {};
}

inline bool Has(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}
// The map's sections as the map compiler reads them, spelled out plainly: a
// section line begins with "["; an end line with "[END" in any letter case;
// a header is, but for the blanks after it, a tag of ObjectKinds (the
// format's names in any letter case, the old ones as written).
inline std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}
inline bool IsSection(std::string_view line)
{
    return !line.empty() && line.front() == '[';
}
inline bool IsEnd(std::string_view line)
{
    return UpperCase(line.substr(0, 4)) == "[END";
}
inline bool IsHeaderOf(std::string_view line, const TObjectKind& kind)
{
    std::string_view alone = line;
    while (!alone.empty() && static_cast<unsigned char>(alone.back()) <= 32)
        alone.remove_suffix(1);
    for (const TObjectTag& tag : kind.Tags)
        if (!tag.Text.empty() && (tag.AnyCase ? UpperCase(alone) == tag.Text : alone == tag.Text))
            return true;
    return false;
}
inline bool IsHeader(std::string_view line, const TScanSettings& kinds)
{
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        if (!kinds.Skip[kind] && IsHeaderOf(line, ObjectKinds[kind]))
            return true;
    return false;
}
// The fragments of the settings, in the order given.
inline std::vector<std::string> FragmentsOf(const TScanSettings& kinds)
{
    return kinds.Fragments;
}
// The number of the first fragment a line the passes move holds, or -1.
inline int MatchOf(std::string_view line, const TScanSettings& kinds)
{
    if (IsSection(line))
        return -1;
    const std::vector<std::string> fragments = FragmentsOf(kinds);
    for (std::size_t i = 0; i < fragments.size(); ++i)
        if (!fragments[i].empty() && Has(line, fragments[i]))
            return static_cast<int>(i);
    return -1;
}
inline bool IsMatch(std::string_view line, const TScanSettings& kinds)
{
    return MatchOf(line, kinds) >= 0;
}

// The comment mark taken off: ";" and one space after it, if there is one.
inline std::string_view Uncommented(std::string_view line)
{
    line.remove_prefix(1);
    if (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    return line;
}

using TCounts = std::unordered_map<std::string_view, long>;

// How often each line stands in lines.
template <class TLineList>
TCounts CountOf(const TLineList& lines)
{
    TCounts counts;
    for (std::string_view line : lines)
        ++counts[line];
    return counts;
}

// The different lines of counts, in the order given by shorter or longer.
inline std::vector<std::string_view> ValuesBySize(const TCounts& counts, bool shortestFirst)
{
    std::vector<std::string_view> values;
    for (const auto& entry : counts)
        values.push_back(entry.first);
    std::sort(values.begin(), values.end(), [shortestFirst](std::string_view a, std::string_view b) {
        return shortestFirst ? a.size() < b.size() : a.size() > b.size();
    });
    return values;
}

// Comment-out: every output line is an input line as read, or "; " and one,
// and every input line is used by exactly one output line in one of those
// forms. An output "; X" may be the input "; X" or the input "X" commented;
// output values taken shortest first give each input line that only the
// current value can still serve first claim, which finds a pairing whenever
// one exists.
inline std::string CheckCommentOut(const TLines& input, const std::vector<std::string_view>& output)
{
    TCounts need = CountOf(input), have = CountOf(output);
    const std::vector<std::string_view> values = ValuesBySize(have, true);
    for (std::string_view value : values) {
        long count = have[value];
        if (value.substr(0, 2) == "; ") {
            const auto commented = need.find(value.substr(2));
            if (commented != need.end()) {
                const long take = std::min(count, commented->second);
                commented->second -= take;
                count -= take;
            }
        }
        if (count == 0)
            continue;
        const auto same = need.find(value);
        if (same == need.end() || same->second < count)
            return "output line " + Shown(value) + " is no input line left, nor \"; \" and one";
        same->second -= count;
    }
    for (const std::string& line : input)
        if (need[line] != 0)
            return "input line " + Shown(line) + " is missing from the output";
    return {};
}

// Uncomment: every output line is an input line as read, or one with its
// comment mark taken off, and every input line is used by exactly one output
// line in one of those forms. Input values taken longest first use their own
// form first (no longer input can still use it), then the uncommented one.
inline std::string CheckUncomment(const TLines& input, const std::vector<std::string_view>& output)
{
    TCounts need = CountOf(input), have = CountOf(output);
    const std::vector<std::string_view> values = ValuesBySize(need, false);
    for (std::string_view value : values) {
        long count = need[value];
        const auto same = have.find(value);
        if (same != have.end()) {
            const long take = std::min(count, same->second);
            same->second -= take;
            count -= take;
        }
        if (count == 0)
            continue;
        const auto bare = value.front() == ';' ? have.find(Uncommented(value)) : have.end();
        if (bare == have.end() || bare->second < count)
            return "input line " + Shown(value) + " is missing from the output, with or without its comment mark";
        bare->second -= count;
    }
    for (std::string_view line : output)
        if (have[line] != 0)
            return "output line " + Shown(line) + " is no input line left, with or without a comment mark";
    return {};
}

// The round trip applies when no comment line of the input would be taken
// for one that comment-out wrote.
inline bool RoundTripApplies(const TLines& input, const TScanSettings& kinds)
{
    for (const std::string& line : input)
        if (line.front() == ';' && IsMatch(line, kinds))
            return false;
    return true;
}

// Comment-out then uncomment with the same settings: the input's lines in
// the order read, except that in each object of a scanned kind (from its
// first scanned header through its end line, or to the end of the input) the
// matching lines come first, in the order read, right after that header.
// Nothing else moves.
inline TLines AfterRoundTrip(const TLines& input, const TScanSettings& kinds)
{
    TLines expected;
    TLines moved, rest;  // an open object's matching lines, and its other lines after the header
    const auto closeObject = [&] {
        expected.insert(expected.end(), moved.begin(), moved.end());
        expected.insert(expected.end(), rest.begin(), rest.end());
        moved.clear();
        rest.clear();
    };
    bool inObject = false;
    for (const std::string& line : input) {
        if (!inObject) {
            expected.push_back(line);
            inObject = IsHeader(line, kinds);
            continue;
        }
        (IsMatch(line, kinds) ? moved : rest).push_back(line);
        if (IsEnd(line)) {
            closeObject();
            inObject = false;
        }
    }
    closeObject();
    return expected;
}

// What comment-out reports of the input: the objects of scanned kinds (each
// from its first scanned header through its end line), the matching lines in
// them and how many objects had any, and the matching lines in objects of
// skipped kinds (from such a header, outside a scanned object, through the
// end line).
inline TPassReport CommentOutReportOf(const TLines& input, const TScanSettings& kinds)
{
    TScanSettings skipped = kinds;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        skipped.Skip[kind] = !kinds.Skip[kind];
    TPassReport report;
    report.LinesMovedByFragment.assign(FragmentsOf(kinds).size(), 0);
    bool inObject = false, inSkipped = false;
    long long moved = 0;  // out of the open object
    for (const std::string& line : input) {
        if (!inObject && IsHeader(line, kinds)) {
            inObject = true;
            ++report.ObjectsScanned;
        }
        inSkipped = inSkipped || IsHeader(line, skipped);
        if (IsMatch(line, kinds)) {
            if (inObject) {
                ++moved;
                ++report.LinesMovedByFragment[MatchOf(line, kinds)];
            } else if (inSkipped)
                ++report.SkippedKindLines;
        }
        if (IsEnd(line) || &line == &input.back()) {
            report.LinesMoved += moved;
            report.ObjectsChanged += moved != 0;
            moved = 0;
            inObject = inSkipped = false;
        }
    }
    return report;
}

// Uncomment's lines moved by fragment in a round trip: each line that
// comment-out moved comes back from its comment line ("; " and the line),
// counted under the first fragment that comment line holds.
inline std::vector<long long> RoundTripByFragment(const TLines& input, const TScanSettings& kinds)
{
    std::vector<long long> byFragment(FragmentsOf(kinds).size(), 0);
    bool inObject = false;
    for (const std::string& line : input) {
        inObject = inObject || IsHeader(line, kinds);
        if (inObject && IsMatch(line, kinds))
            ++byFragment[MatchOf("; " + line, kinds)];
        if (IsEnd(line))
            inObject = false;
    }
    return byFragment;
}

inline std::string CheckReport(const char* what, const TPassReport& report, const TPassReport& expected)
{
    const auto shown = [](const TPassReport& r) {
        std::string byFragment;
        for (const long long moved : r.LinesMovedByFragment)
            byFragment += (byFragment.empty() ? "" : ", ") + std::to_string(moved);
        return std::to_string(r.ObjectsScanned) + " objects scanned, " + std::to_string(r.LinesMoved) +
               " lines moved (" + byFragment + " by fragment), " + std::to_string(r.ObjectsChanged) +
               " objects changed, " + std::to_string(r.SkippedKindLines) + " lines in skipped kinds";
    };
    if (report.ObjectsScanned != expected.ObjectsScanned || report.LinesMoved != expected.LinesMoved ||
        report.ObjectsChanged != expected.ObjectsChanged || report.SkippedKindLines != expected.SkippedKindLines ||
        report.LinesMovedByFragment != expected.LinesMovedByFragment)
        return std::string(what) + " reported " + shown(report) + ", expected " + shown(expected);
    return {};
}

inline std::string CheckRoundTrip(const TLines& input, const TScanSettings& kinds,
                                  const std::vector<std::string_view>& restored)
{
    const TLines expected = AfterRoundTrip(input, kinds);
    const std::size_t common = std::min(expected.size(), restored.size());
    for (std::size_t i = 0; i < common; ++i)
        if (expected[i] != restored[i])
            return "line " + std::to_string(i + 1) + " came back as " + Shown(restored[i]) + ", expected " +
                   Shown(expected[i]);
    if (expected.size() != restored.size())
        return std::to_string(restored.size()) + " lines came back, expected " + std::to_string(expected.size());
    return {};
}

}  // namespace mpremark::check
