#include "progress.h"

#include "casenumber.h"
#include "draws.h"

#include <algorithm>
#include <array>
#include <charconv>

// The text: "1|slimming|48213|5e|1:Nabc;R2.4|2:R509,C" is version 1, case 48213 of slimming,
// five presses and ended, question 1's box first read Not right ("abc") and latest Right
// ("2.4"), question 2's first box Right and its second box never read. Only questions with a
// check are listed. Answers are escaped as %XX wherever a byte is no printable ASCII or is one of
// the separators, so that any platform keeps the text byte for byte.

namespace
{

constexpr std::string_view version = "1";

constexpr std::array<std::pair<Verdict::Kind, char>, 4> verdictLetters{{
    {Verdict::Kind::Right, 'R'},
    {Verdict::Kind::RightBut, 'B'},
    {Verdict::Kind::NotRight, 'N'},
    {Verdict::Kind::CannotRead, 'C'},
}};

char letter(Verdict::Kind kind)
{
    for (const auto& [k, c] : verdictLetters)
        if (k == kind)
            return c;
    return '?';
}

std::optional<Verdict::Kind> kindOf(char c)
{
    for (const auto& [k, l] : verdictLetters)
        if (l == c)
            return k;
    return std::nullopt;
}

bool escaped(unsigned char c)
{
    return c < 0x20 || c > 0x7e || c == '%' || c == '|' || c == ',' || c == ';';
}

void appendCheck(std::string& out, const KeptCheck& check)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += letter(check.verdict);
    for (char c : check.answer) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped(byte)) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
}

std::optional<KeptCheck> readCheck(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const std::optional<Verdict::Kind> kind = kindOf(text[0]);
    if (!kind)
        return std::nullopt;
    KeptCheck check{{}, *kind};
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '%') {
            check.answer += text[i];
            continue;
        }
        unsigned byte = 0;
        if (i + 3 > text.size())
            return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
        if (error != std::errc() || end != text.data() + i + 3)
            return std::nullopt;
        check.answer += static_cast<char>(byte);
        i += 2;
    }
    return check;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

template <typename Number> std::optional<Number> readNumber(std::string_view text)
{
    Number n{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

std::optional<KeptBox> readBox(std::string_view text)
{
    KeptBox box;
    if (text.empty())
        return box;
    const std::vector<std::string_view> checks = split(text, ';');
    if (checks.size() > 2)
        return std::nullopt;
    std::vector<KeptCheck> read;
    for (std::string_view c : checks) {
        std::optional<KeptCheck> check = readCheck(c);
        if (!check)
            return std::nullopt;
        read.push_back(std::move(*check));
    }
    if (read.front().verdict != Verdict::Kind::CannotRead)
        box.first = read.front();
    box.latest = read.back();
    return box;
}

} // namespace

void keepCheck(KeptBox& box, std::string_view answer, Verdict::Kind verdict)
{
    std::size_t length = std::min(answer.size(), keptAnswerLength);
    // Never half a character of UTF-8: its continuation bytes go with it.
    while (length < answer.size() && length > 0 &&
           (static_cast<unsigned char>(answer[length]) & 0xc0) == 0x80)
        --length;
    box.latest = KeptCheck{std::string(answer.substr(0, length)), verdict};
    if (!box.first && verdict != Verdict::Kind::CannotRead)
        box.first = box.latest;
}

std::string progressText(std::string_view exercise, std::uint32_t caseNumber,
                         const StepProgress& progress)
{
    std::string out = std::string(version) + "|" + std::string(exercise) + "|" +
                      std::to_string(caseNumber) + "|" + std::to_string(progress.presses) +
                      (progress.ended ? "e" : "");
    for (std::size_t k = 0; k < progress.boxes.size(); ++k) {
        const std::vector<KeptBox>& boxes = progress.boxes[k];
        bool any = false;
        for (const KeptBox& box : boxes)
            any = any || box.latest;
        if (!any)
            continue;
        out += "|" + std::to_string(k + 1) + ":";
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (b > 0)
                out += ',';
            const KeptBox& box = boxes[b];
            if (!box.latest)
                continue;
            // A latest that is the first check is written once.
            if (box.first && box.first != box.latest) {
                appendCheck(out, *box.first);
                out += ';';
            }
            appendCheck(out, *box.latest);
        }
    }
    return out;
}

std::optional<SavedProgress> readProgress(std::string_view text, std::string_view exercise)
{
    const std::vector<std::string_view> fields = split(text, '|');
    if (fields.size() < 4 || fields[0] != version || fields[1] != exercise)
        return std::nullopt;
    SavedProgress saved;
    const std::optional<std::uint32_t> caseNumber = caseNumberFrom(fields[2]);
    if (!caseNumber)
        return std::nullopt;
    saved.caseNumber = *caseNumber;
    std::string_view presses = fields[3];
    saved.progress.ended = !presses.empty() && presses.back() == 'e';
    if (saved.progress.ended)
        presses.remove_suffix(1);
    const std::optional<int> pressCount = readNumber<int>(presses);
    if (!pressCount || *pressCount < 0)
        return std::nullopt;
    saved.progress.presses = *pressCount;
    for (std::size_t f = 4; f < fields.size(); ++f) {
        const std::size_t colon = fields[f].find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const std::optional<int> k = readNumber<int>(fields[f].substr(0, colon));
        // Questions in order, each once; an exercise has far fewer than a thousand.
        if (!k || *k < 1 || *k > 999 || *k <= static_cast<int>(saved.progress.boxes.size()))
            return std::nullopt;
        saved.progress.boxes.resize(static_cast<std::size_t>(*k));
        for (std::string_view b : split(fields[f].substr(colon + 1), ',')) {
            std::optional<KeptBox> box = readBox(b);
            if (!box)
                return std::nullopt;
            saved.progress.boxes.back().push_back(std::move(*box));
        }
    }
    // Only the one way of writing each progress is read: anything else was not written here.
    const std::string again = progressText(exercise, saved.caseNumber, saved.progress);
    if (again != text)
        return std::nullopt;
    return saved;
}
