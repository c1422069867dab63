#pragma once

#include "slimmingcase.h"
#include "stepscript.h"

#include <memory>

// The weight-reduction exercise: case statement, eight questions and their worked answers.
class SlimmingScript final : public StepScript<SlimmingCase>
{
public:
    explicit SlimmingScript(std::unique_ptr<DrawSource> source);
};
