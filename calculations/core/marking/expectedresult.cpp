#include "marking/expectedresult.h"

#include "marking/typedanswer.h"
#include "printlist.h"

#include <memory>
#include <utility>

using marking::decimalValue;

namespace
{

// numberText's number without the blank before and after it; a minus sign stays.
std::string withoutBlanks(const std::string& shown)
{
    const std::size_t first = shown.front() == ' ' ? 1 : 0;
    return shown.substr(first, shown.size() - 1 - first);
}

} // namespace

std::string shownText(float value)
{
    return withoutBlanks(numberText(value, Precision::Single));
}

std::string shownText(double value)
{
    return withoutBlanks(numberText(value, Precision::Double));
}

Input datum(float value)
{
    // A single stands for the decimal it prints where that decimal rounds to it, as 1.82 to
    // 1.82f: the digits that widening adds (1.8200000524...) are not the case's.
    const double printed = *decimalValue(shownText(value));
    return {.shown = printed, .exact = static_cast<float>(printed) == value ? printed : value};
}

Input datum(double value)
{
    return {.shown = *decimalValue(shownText(value)), .exact = value};
}

Input earlier(int step, int box, const std::vector<ExpectedResult>& results)
{
    return {.step = step,
            .box = box,
            .result = std::make_shared<const ExpectedResult>(
                results.at(static_cast<std::size_t>(box - 1)))};
}

Input earlier(int step, int box, std::vector<ExpectedResult>&& results)
{
    return {.step = step,
            .box = box,
            .result = std::make_shared<const ExpectedResult>(
                std::move(results.at(static_cast<std::size_t>(box - 1))))};
}

Input onTheWay(const ExpectedResult& value)
{
    return {.step = 0, .result = std::make_shared<const ExpectedResult>(value)};
}

Input onTheWay(ExpectedResult&& value)
{
    return {.step = 0, .result = std::make_shared<const ExpectedResult>(std::move(value))};
}
