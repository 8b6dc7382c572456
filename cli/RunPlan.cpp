/*
 * Identifies the inputs and outputs of a run up front, then tells for one FILE whether its output
 * would clash. PlanRun builds the plan; ClashOf reads it together with made, which needs an entry
 * for each FILE before i.
 */
#include "RunPlan.h"

namespace mpremark {

std::vector<TPlannedFile> PlanRun(TFileSystem& files, const std::vector<std::string>& inputs,
                                  const std::vector<std::string>& outputs)
{
    std::vector<TPlannedFile> plan(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        plan[i].Input = inputs[i];
        plan[i].Output = outputs[i];
        plan[i].InputIdentity = files.InputIdentity(inputs[i]);
        try {
            plan[i].OutputIdentity = files.OutputIdentity(outputs[i]);
        } catch (const EInOutError& error) {
            // Kept with its own FILE, so that the loop still plans the rest.
            plan[i].Error = error;
        }
    }
    return plan;
}

std::optional<EInOutError> ClashOf(const std::vector<TPlannedFile>& plan, std::size_t i,
                                   const std::vector<bool>& made)
{
    const TFileIdentity& output = plan[i].OutputIdentity;
    for (const TPlannedFile& file : plan)
        if (output.Same(file.InputIdentity))
            return EInOutError(EInOutError::TCause::OutputIsInput, 0, file.Input);
    if (output.WrittenInto)
        return std::nullopt;  // written into, as standard output is: nothing is replaced
    // If FILE 0 made no output, made[0] is false and FILE 1 may still write to the same path.
    for (std::size_t j = 0; j < i; ++j)
        if (made[j] && !plan[j].OutputIdentity.WrittenInto && output.Same(plan[j].OutputIdentity))
            return EInOutError(EInOutError::TCause::OutputOfThisRun, 0, plan[i].Output);
    return std::nullopt;
}

}  // namespace mpremark
