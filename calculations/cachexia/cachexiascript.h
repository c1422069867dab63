#pragma once

#include "cachexiacase.h"
#include "stepscript.h"

#include <memory>

// The cancer-cachexia exercise: from body mass index to the volume of 5% glucose solution that
// would restore energy balance, in six steps.
class CachexiaScript final : public StepScript<CachexiaCase>
{
public:
    explicit CachexiaScript(std::unique_ptr<DrawSource> source);
};
