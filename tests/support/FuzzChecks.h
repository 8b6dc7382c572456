#pragma once
// One fuzz input checked against the properties of the line files and of
// each pass. The fuzz targets abort on a failed check; the regression test
// runs the inputs once found failing (tests/data/regressions/) through the
// same checks.
//
// A fuzz input is a few bytes of settings and then the map:
//   byte 0  kinds to skip: bit 0 points, bit 1 lines, bit 2 areas
//   byte 1  hold limit in bytes, 0 for the default (for the line reader:
//           its block size)
//   byte 2  bytes per read of the in-memory files, 0 for 4096
//   byte 3  which file operation fails in the faulty run (modulo their
//           number); for the line reader: the hold limit of its held lines
//   byte 4  length of the fragments (modulo 16), then their bytes: one to
//           three fragments, cut at the first two LFs (no line holds an
//           LF, so a fragment loses nothing by it; the third keeps any
//           further LF); its high four bits choose the block size of a
//           pass (see BlockSizes)
//   rest    the map

#include "FaultyFiles.h"
#include "HeldLines.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "MapCodePage.h"
#include "MapProperties.h"
#include "MemoryFiles.h"
#include "Passes.h"

#include <cstdint>
#include <exception>
#include <string>

namespace mpremark::check {

// The block sizes a pass is run with: 0 is the default; the others straddle
// the 16, 32 and 64 bytes the reader looks at together. (Blocks of a few
// bytes make a run slow and are left to the tests.)
inline const std::size_t BlockSizes[16] = {0, 16, 32, 64, 0, 8, 15, 17, 31, 33, 63, 65, 100, 128, 1000, 4096};

// The settings of one input; byte 1 and byte 3 each give two settings, one
// for the line files' target and one for the passes'.
struct TFuzzInput {
    TScanSettings Settings;
    std::size_t HoldLimit = 0;        // of a pass's holders; 0: the default
    std::size_t ReaderBlockSize = 0;  // of the line reader; 0: the default
    std::size_t ReadChunk = 4096;     // bytes per read of the in-memory files
    unsigned FaultAt = 0;             // the operation that fails, modulo their number
    std::size_t HeldLinesLimit = 1;   // of the held lines of the line files' target
    std::size_t BlockSize = 0;        // of a pass; 0: the default
    std::string Map;
};

inline bool ParseFuzzInput(const std::uint8_t* data, std::size_t size, TFuzzInput& input)
{
    if (size < 5)
        return false;
    const std::size_t fragmentLength = data[4] % 16;
    if (size < 5 + fragmentLength)
        return false;
    for (std::size_t kind = 0; kind < ObjectKindCount; ++kind)
        input.Settings.Skip[kind] = data[0] & (1u << kind);
    std::string_view fragments(reinterpret_cast<const char*>(data) + 5, fragmentLength);
    for (int i = 0; i < 3; ++i) {
        const std::size_t lf = i < 2 ? fragments.find('\n') : std::string_view::npos;
        input.Settings.Fragments.emplace_back(fragments.substr(0, lf));
        if (lf == std::string_view::npos)
            break;
        fragments.remove_prefix(lf + 1);
    }
    input.HoldLimit = data[1];
    input.ReaderBlockSize = data[1];
    input.ReadChunk = data[2] ? data[2] : 4096;
    input.FaultAt = data[3];
    input.HeldLinesLimit = data[3] + 1;
    input.BlockSize = BlockSizes[data[4] >> 4];
    input.Map.assign(reinterpret_cast<const char*>(data) + 5 + fragmentLength, size - 5 - fragmentLength);
    return true;
}

// Reads a file as the passes do: the runs of plain lines that the sieve of
// the settings lets through, each with the line after it if it comes. Each run
// must be whole lines, each as ReadNextLine would give it followed by CR LF,
// none of them with a "[" or any fragment's first bytes. Returns the lines,
// or sets why not; runLines counts the lines that came in runs.
inline TLines ReadInRuns(TFileSystem& files, const std::string& path, std::size_t blockSize,
                         const TScanSettings& settings, std::string& failure, std::size_t* runLines = nullptr,
                         TLines* readBeforeAnError = nullptr)
{
    const TLineSieve sieve(settings);
    // The first bytes of each fragment, and whether a line holds any.
    std::vector<std::string> caught;
    for (const std::string& fragment : FragmentsOf(settings))
        if (!fragment.empty())
            caught.push_back(fragment.substr(0, 2));
    const auto caughtAt = [&caught](std::string_view line, std::size_t i) {
        for (const std::string& bytes : caught)
            if (line.compare(i, bytes.size(), bytes) == 0)
                return true;
        return false;
    };
    const auto holdsCaught = [&](std::string_view line) {
        for (std::size_t i = 0; i < line.size(); ++i)
            if (caughtAt(line, i))
                return true;
        return false;
    };
    TLines lines;
    TLineReader reader(files, path, blockSize);
    TLineReader::TRun read;
    try {
        while (reader.ReadRun(sieve, read)) {
            if (read.PlainLines.empty() && !read.HasLine) {
                failure = "the reader read nothing";
                return lines;
            }
            std::string_view run = read.PlainLines;
            for (std::size_t lf; !run.empty(); run.remove_prefix(lf + 1)) {
                lf = run.find('\n');
                if (lf == std::string_view::npos || lf < 2 || run[lf - 1] != '\r') {
                    failure = "a run of plain lines " + Shown(run) + " does not end in CR LF";
                    return lines;
                }
                const std::string_view line = run.substr(0, lf - 1);
                if (static_cast<unsigned char>(line[0]) <= 32 ||
                    line.find_first_of(std::string_view("\r\n\x1a[", 4)) != std::string_view::npos ||
                    holdsCaught(line)) {
                    failure = "the line " + Shown(line) + " came in a run of plain lines";
                    return lines;
                }
                lines.emplace_back(line);
                if (runLines)
                    ++*runLines;
            }
            if (read.HasLine && read.CaughtAt != std::string_view::npos) {
                // Caught at the only place where a "[" or the fragment's first
                // bytes stand.
                const std::string_view line = read.Line;
                for (std::size_t i = 0; i < line.size(); ++i)
                    if (i != read.CaughtAt &&
                        (line[i] == '[' || caughtAt(line, i)))
                        failure = "the line " + Shown(line) + " caught at " + std::to_string(read.CaughtAt) +
                                  " has a stop at " + std::to_string(i);
                if (read.CaughtAt > line.size())
                    failure = "the line " + Shown(line) + " caught past its end";
                if (!failure.empty())
                    return lines;
            }
            if (read.HasLine)
                lines.emplace_back(read.Line);
        }
    } catch (const EInOutError&) {
        // The lines read before the reader's error, for a caller that
        // catches it.
        if (readBeforeAnError)
            *readBeforeAnError = lines;
        throw;
    }
    return lines;
}

// A map whose reading fails: one by one, in runs and after the look ahead
// for its code page, the reader gives the lines before the fault as the
// rules read them, then fails with its cause and line, naming the file.
inline std::string CheckFailingRead(const TFuzzInput& input, const TReadingFault& fault)
{
    const TLines expected = ReadMapLines(input.Map);
    const std::string message = EInOutError::MessageFor(fault.Cause, 0, fault.Line);
    test::TMemoryFiles files;
    files.ReadChunk = input.ReadChunk;
    files.Files["map.mp"] = input.Map;
    for (int way = 0; way < 3; ++way) {
        const char* const how = way == 0 ? "one by one" : way == 1 ? "in runs" : "after the look ahead";
        TLines lines;
        try {
            if (way == 1) {
                std::string failure;
                ReadInRuns(files, "map.mp", input.ReaderBlockSize, input.Settings, failure, nullptr, &lines);
                if (!failure.empty())
                    return failure;
            } else {
                TLineReader reader(files, "map.mp", input.ReaderBlockSize);
                if (way == 2)
                    ReadDeclaredCodePage(reader);
                while (!reader.AtEnd())
                    lines.emplace_back(reader.ReadNextLine());
            }
            return std::string("read ") + how + " without the failure: " + message;
        } catch (const EInOutError& error) {
            if (error.what() != message || error.Cause() != fault.Cause || error.Line() != fault.Line ||
                error.Path() != "map.mp")
                return std::string("read ") + how + ", failed with \"" + error.what() + "\" for " + error.Path() +
                       ", expected: " + message;
        }
        if (lines.size() > expected.size() || !std::equal(lines.begin(), lines.end(), expected.begin()))
            return std::string("before its failure, the reader read ") + how + " other lines than the rules give";
    }
    return {};
}

// The line files: TLineReader reads the lines the byte rules give, whatever
// its block size and the size of each read, and whether the plain ones are
// read in runs; THeldLines gives back what it held, in order, from memory
// and from its scratch file alike; TLineWriter writes each line and CR LF.
inline std::string CheckLineFiles(const TFuzzInput& input)
{
    if (const std::optional<TReadingFault> fault = ReadingFault(input.Map))
        return CheckFailingRead(input, *fault);
    const TLines expected = ReadMapLines(input.Map);
    test::TMemoryFiles files;
    files.ReadChunk = input.ReadChunk;
    files.Files["map.mp"] = input.Map;
    TLines lines;
    {
        TLineReader reader(files, "map.mp", input.ReaderBlockSize);
        while (!reader.AtEnd())
            lines.emplace_back(reader.ReadNextLine());
        if (!reader.AtEnd())
            return "the reader went on after its end";
    }
    for (std::size_t i = 0; i < lines.size() && i < expected.size(); ++i)
        if (lines[i] != expected[i])
            return "line " + std::to_string(i + 1) + " read as " + Shown(lines[i]) + ", expected " + Shown(expected[i]);
    if (lines.size() != expected.size())
        return std::to_string(lines.size()) + " lines read, expected " + std::to_string(expected.size());
    for (const std::string& line : lines)
        if (line.empty() || static_cast<unsigned char>(line[0]) <= 32 ||
            line.find_first_of(std::string_view("\r\n\x1a", 3)) != std::string::npos)
            return "line " + Shown(line) + " is empty, starts with a blank or holds CR, LF or 26";
    std::string failure;
    const TLines inRuns = ReadInRuns(files, "map.mp", input.ReaderBlockSize, input.Settings, failure);
    if (!failure.empty())
        return failure;
    if (inRuns != lines)
        return "the lines read in runs are not the lines read one by one";

    // The code page read ahead from the first bytes leaves every line to be
    // read as before, and is the one the whole head declares.
    {
        TLineReader reader(files, "map.mp", input.ReaderBlockSize);
        const int codePage = ReadDeclaredCodePage(reader);
        if (codePage != DeclaredCodePage(input.Map, true))
            return "code page " + std::to_string(codePage) + " read ahead, the map declares " +
                   std::to_string(*DeclaredCodePage(input.Map, true));
        TLines after;
        while (!reader.AtEnd())
            after.emplace_back(reader.ReadNextLine());
        if (after != lines)
            return "the lines read after the code page differ from those read without it";
    }

    // Held with a prefix (none, a comment mark, blanks, or the whole line
    // blank), then given back line by line and as text. The lines may begin
    // with blanks or be empty: the held ones come back exactly as held.
    const std::size_t limit = input.HeldLinesLimit;
    THeldLines held(files, limit);
    std::string text;
    const auto prefixOf = [](std::size_t i) { return std::string_view(i % 4 == 1 ? "; " : i % 4 == 2 ? " \t" : ""); };
    const auto heldAs = [&](std::size_t i) { return i % 4 == 3 ? std::string() : std::string(prefixOf(i)) + lines[i]; };
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i % 4 == 3)
                held.Add("");
            else
                held.Add(lines[i], prefixOf(i));
        }
        TLines back;
        held.TakeEach([&](std::string_view line) { back.emplace_back(line); });
        if (back.size() != lines.size())
            return std::to_string(back.size()) + " held lines given back, expected " + std::to_string(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (back[i] != heldAs(i))
                return "held line " + std::to_string(i + 1) + " given back as " + Shown(back[i]);
        if (!held.Empty())
            return "lines still held after they were given back";
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        held.Add(lines[i], prefixOf(i));
        text += std::string(prefixOf(i)) + lines[i] + "\r\n";
    }
    {
        TLineWriter writer(files, "held.mp", test::NoSource(), input.ReaderBlockSize);
        held.WriteTo(writer);
        writer.WriteLine("last");
        writer.Close();
    }
    if (files.Files["held.mp"] != text + "last\r\n")
        return "held lines written as " + Shown(files.Files["held.mp"]) + ", expected " + Shown(text + "last\r\n");
    return {};
}


inline const char* const EarlierOutput = "earlier output\r\n";

// Runs a pass over the map in memory; returns what it wrote, or sets why it
// failed.
inline std::string PassOutput(TPass pass, const std::string& map, const TScanSettings& settings,
                              std::size_t holdLimit, std::size_t readChunk, std::size_t blockSize,
                              std::string& failure, TPassReport* report = nullptr)
{
    test::TMemoryFiles files;
    files.ReadChunk = readChunk;
    files.Files["map.mp"] = map;
    files.Files["map.mp_out.mp"] = EarlierOutput;
    TPassOptions options;
    options.Files = &files;
    options.HoldLimit = holdLimit;
    options.BlockSize = blockSize;
    options.Report = report;
    try {
        RunPass(pass, "map.mp", settings, options);
    } catch (const std::exception& error) {
        if (files.OpenNow != 0)
            failure = std::string("a file was left open by the failed pass: ") + error.what();
        else if (files.Files.size() != 2 || files.Files["map.mp"] != map ||
                 files.Files["map.mp_out.mp"] != EarlierOutput)
            failure = std::string("the failed pass changed its files: ") + error.what();
        else
            failure = std::string("the pass failed: ") + error.what();
        return files.Files["map.mp_out.mp"];
    }
    if (files.OpenNow != 0)
        failure = "a file was left open";
    else if (files.Files.size() != 2 || files.Files["map.mp"] != map)
        failure = "the pass changed its input or made another file";
    return files.Files["map.mp_out.mp"];
}

// A pass: its properties on the output, the same output whatever the hold
// limit and the size of reads, and when any one file operation fails, that
// failure out of the pass and every file as it was, all closed. For
// comment-out, the round trip when it applies.
inline std::string CheckPass(TPass pass, const TFuzzInput& input)
{
    const char* const name = pass == TPass::CommentOut ? "comment-out: " : "uncomment: ";
    if (const std::optional<TReadingFault> fault = ReadingFault(input.Map)) {
        // The pass fails with the reader's error, whatever its hold limit
        // and block size, and leaves every file as it was, all closed.
        const std::string message = EInOutError::MessageFor(fault->Cause, 0, fault->Line);
        for (const std::size_t blockSize : {input.BlockSize, std::size_t(0)}) {
            std::string failure;
            const std::string output =
                PassOutput(pass, input.Map, input.Settings, input.HoldLimit ? input.HoldLimit : 1, input.ReadChunk,
                           blockSize, failure);
            if (failure != "the pass failed: " + message || output != EarlierOutput)
                return name + std::string("a map that reading fails: ") + (failure.empty() ? "no failure" : failure) +
                       ", expected: " + message;
        }
        return {};
    }
    const std::size_t holdLimit = input.HoldLimit ? input.HoldLimit : THeldLines::DefaultMemoryLimit;
    std::string failure;
    TPassReport report;
    const std::string output =
        PassOutput(pass, input.Map, input.Settings, holdLimit, input.ReadChunk, input.BlockSize, failure, &report);
    if (!failure.empty())
        return name + failure;

    std::vector<std::string_view> written;
    failure = SplitWritten(output, written);
    if (!failure.empty())
        return name + failure;
    const TLines lines = ReadMapLines(input.Map);
    failure = pass == TPass::CommentOut ? CheckCommentOut(lines, written) : CheckUncomment(lines, written);
    if (failure.empty() && pass == TPass::CommentOut)
        failure = CheckReport("the pass", report, CommentOutReportOf(lines, input.Settings));
    if (!failure.empty())
        return name + failure;

    const std::string plain =
        PassOutput(pass, input.Map, input.Settings, THeldLines::DefaultMemoryLimit, std::size_t(-1), 0, failure);
    if (!failure.empty())
        return name + failure;
    if (plain != output)
        return name + std::string("the output depends on the hold limit, the block size or the size of reads");

    // Every operation of the run counted, then one of them failing.
    long operations = 0;
    for (int faulty = 0; faulty < 2; ++faulty) {
        test::TMemoryFiles memory;
        memory.ReadChunk = input.ReadChunk;
        memory.Files["map.mp"] = input.Map;
        memory.Files["map.mp_out.mp"] = EarlierOutput;
        const auto before = memory.Files;
        test::TFaultyFiles files(memory);
        if (faulty)
            files.FailAtInAll = input.FaultAt % operations;
        TPassOptions options;
        options.Files = &files;
        options.HoldLimit = holdLimit;
        options.BlockSize = input.BlockSize;
        try {
            RunPass(pass, "map.mp", input.Settings, options);
            if (faulty)
                return name + std::string("no failure came out of the pass");
        } catch (const EInOutError& error) {
            if (!faulty || !files.Failed || error.Code() != test::InjectedFault(files.FailedOperation).Code() ||
                std::string(error.what()) != test::InjectedFault(files.FailedOperation).what())
                return name + std::string("unexpected error: ") + error.what();
            if (memory.Files != before)
                return name + std::string("after a failed ") + test::NameOf(files.FailedOperation) +
                       " the files are not as they were";
        }
        if (memory.OpenNow != 0)
            return name + std::string("a file was left open");
        operations = files.DoneInAll;
    }

    if (pass == TPass::CommentOut && RoundTripApplies(lines, input.Settings)) {
        TPassReport back;
        const std::string restored = PassOutput(TPass::Uncomment, output, input.Settings, holdLimit, input.ReadChunk,
                                                input.BlockSize, failure, &back);
        if (!failure.empty())
            return "round trip: " + failure;
        failure = SplitWritten(restored, written);
        if (failure.empty())
            failure = CheckRoundTrip(lines, input.Settings, written);
        // Every line goes back into the object it came out of; the output
        // holds no commented match of a skipped kind. Each is counted under
        // the first fragment its comment line holds.
        report.SkippedKindLines = 0;
        report.LinesMovedByFragment = RoundTripByFragment(lines, input.Settings);
        if (failure.empty())
            failure = CheckReport("uncomment", back, report);
        if (!failure.empty())
            return "round trip: " + failure;
    }
    return {};
}

}  // namespace mpremark::check
