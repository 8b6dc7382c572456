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
      Output(Files, options.OutputPath.empty() ? OutputPathFor(inputPath) : options.OutputPath, Input.File(),
             options.BlockSize)
{
}

void TPassFiles::Close()
{
    Input.Close();
    Output.Close();
}

}  // namespace mpremark
