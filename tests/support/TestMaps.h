#pragma once
// Small helpers shared by the tests: map text from lines, and a pass run on
// text in memory.

#include "HeldLines.h"
#include "MemoryFiles.h"
#include "Passes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace mpremark::test {

// The lines joined, each ending in CR LF, as a pass writes them.
inline std::string CrLf(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The lines of a text written by a pass (each ends in CR LF).
inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Runs a pass over input held in memory and returns what it wrote; with
// report, what the pass reports it did goes there.
inline std::string RunOnText(TPass pass, const std::string& input, const TScanSettings& settings,
                             std::size_t holdLimit = THeldLines::DefaultMemoryLimit, std::size_t blockSize = 0,
                             TPassReport* report = nullptr)
{
    TMemoryFiles files;
    files.Files["map.mp"] = input;
    TPassOptions options;
    options.Files = &files;
    options.HoldLimit = holdLimit;
    options.BlockSize = blockSize;
    options.Report = report;
    RunPass(pass, "map.mp", settings, options);
    return files.Files.at("map.mp_out.mp");
}

// The maps (.mp files) of a folder of real maps, such as the corpus.
inline std::vector<std::filesystem::path> MapsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> maps;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".mp")
            maps.push_back(entry.path());
    return maps;
}

// A pass run over a small map: the input, the settings and the exact output.
struct TPassCase {
    const char* Name;
    std::string Input;
    TScanSettings Settings;
    std::string Expected;
};

// Test names show the case's name, not its bytes.
inline void PrintTo(const TPassCase& c, std::ostream* out)
{
    *out << c.Name;
}

inline void PrintTo(TPass pass, std::ostream* out)
{
    *out << (pass == TPass::CommentOut ? "comment-out" : "uncomment");
}

inline std::string CaseName(const testing::TestParamInfo<TPassCase>& info)
{
    return info.param.Name;
}

// The output of the pass is the expected one, with the held lines in memory
// and with them spilled to the scratch file line by line, and with the file
// read and written in blocks of one byte and of sizes around what the reader
// looks at together.
inline void ExpectOutput(TPass pass, const TPassCase& c)
{
    EXPECT_EQ(LinesOf(RunOnText(pass, c.Input, c.Settings)), LinesOf(c.Expected));
    EXPECT_EQ(LinesOf(RunOnText(pass, c.Input, c.Settings, 1)), LinesOf(c.Expected)) << "spilled";
    for (std::size_t blockSize : {1, 16, 32, 64}) {
        EXPECT_EQ(RunOnText(pass, c.Input, c.Settings, THeldLines::DefaultMemoryLimit, blockSize), c.Expected)
            << "blocks of " << blockSize;
        EXPECT_EQ(RunOnText(pass, c.Input, c.Settings, 1, blockSize), c.Expected)
            << "spilled, blocks of " << blockSize;
    }
}

inline TScanSettings Settings(const std::string& fragment, bool skipPoi = false, bool skipPolyline = true,
                              bool skipPolygon = true)
{
    TScanSettings settings;
    settings.Fragments = {fragment};
    settings.Skip = {skipPoi, skipPolyline, skipPolygon};
    return settings;
}

// Settings with several fragments (or none), in the order given, and the
// kinds as Settings gives them.
inline TScanSettings Several(const std::vector<std::string>& fragments, bool skipPoi = false,
                             bool skipPolyline = true, bool skipPolygon = true)
{
    TScanSettings settings = Settings("", skipPoi, skipPolyline, skipPolygon);
    settings.Fragments = fragments;
    return settings;
}

// Small objects, each with a commented match before it and a match in it,
// repeated to at least size bytes.
inline std::string ManyObjects(std::size_t size)
{
    std::string map;
    for (int i = 0; map.size() < size; ++i)
        map += "; Nas=" + std::to_string(i) + "\r\n[POI]\r\nLabel=Object " + std::to_string(i) + "\r\nNas=" +
               std::to_string(i) + "\r\n[END]\r\n";
    return map;
}

}  // namespace mpremark::test
