#include "PassFiles.h"

#include "HeldLines.h"
#include "MapFragment.h"

namespace mpremark {

std::string OutputPathFor(const std::string& inputPath)
{
    return inputPath + "_out.mp";
}

TPassFiles::TPassFiles(const std::string& inputPath, const TScanSettings& typedSettings,
                       const TPassOptions& options)
    : Files(options.Files ? *options.Files : SystemFiles()),
      HoldLimit(options.HoldLimit ? options.HoldLimit : THeldLines::DefaultMemoryLimit),
      Input(Files, inputPath, options.BlockSize),
      Settings(SettingsForMap(typedSettings, Input, options.Report ? &CodePage : nullptr)),
      Fragments(FragmentTestOf(Settings)),
      Sieve(Settings),
      ScannedHeaders(mpremark::ScannedHeaders(Settings)),
      SkippedHeaders(mpremark::SkippedHeaders(Settings)),
      Output(Files, options.OutputPath.empty() ? OutputPathFor(inputPath) : options.OutputPath, Input.File(),
             options.BlockSize),
      ReportTo(options.Report)
{
    Report.LinesMovedByFragment.assign(FragmentCount(Settings), 0);
}

void TPassFiles::Close()
{
    Input.Close();
    Output.Close();
    Report.LinesMoved = 0;
    for (const long long moved : Report.LinesMovedByFragment)
        Report.LinesMoved += moved;
    Report.CodePage = CodePage;
    if (ReportTo)
        *ReportTo = Report;
}

}  // namespace mpremark
