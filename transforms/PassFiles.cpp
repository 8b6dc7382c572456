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
      Output(Files, options.OutputPath.empty() ? OutputPathFor(inputPath) : options.OutputPath, Input.File(),
             options.BlockSize),
      ReportTo(options.Report)
{
}

TPassReport TPassFiles::NewReport() const
{
    TPassReport report;
    report.LinesMovedByFragment.assign(FragmentCount(Settings), 0);
    return report;
}

void TPassFiles::Close(TPassReport& report)
{
    Input.Close();
    Output.Close();
    report.LinesMoved = 0;
    for (const long long moved : report.LinesMovedByFragment)
        report.LinesMoved += moved;
    report.CodePage = CodePage;
    if (ReportTo)
        *ReportTo = report;
}

}  // namespace mpremark
