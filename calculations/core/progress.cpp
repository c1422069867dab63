#include "progress.h"

#include "casenumber.h"
#include "draws.h"

#include <algorithm>
#include <array>
#include <charconv>

// The text: "2|slimming|48213|5e|1:Nabc;R2.4|2:R509,C" is version 2, case 48213 of slimming,
// five presses and ended, question 1's box first read Not right ("abc") and latest Right
// ("2.4"), question 2's first box Right and its second box never read. Only questions with a
// check are listed. An answer is written with %XX wherever a byte is no printable ASCII or is one
// of the separators, or, where that is shorter (most of all for letters beyond ASCII, which take
// nine characters so), as "~" and its bytes in base64; either way any platform keeps the text
// byte for byte. Version 1, which learning platforms may still hold, knew only the first way,
// and its "~" was a character as any other.
namespace
{

// The version written, and the one before it, which is still read.
constexpr int version = 2;
constexpr int escapedOnly = 1;

constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

bool escaped(unsigned char c, int format)
{
    return c < 0x20 || c > 0x7e || c == '%' || c == '|' || c == ',' || c == ';' ||
           (c == '~' && format != escapedOnly);
}

std::string escapedText(std::string_view answer, int format)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : answer) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped(byte, format)) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Without the padding, which the length already tells.
std::string base64Text(std::string_view answer)
{
    std::string out = "~";
    for (std::size_t i = 0; i < answer.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t bytes = std::min<std::size_t>(3, answer.size() - i);
        for (std::size_t b = 0; b < 3; ++b)
            group = (group << 8) |
                    (b < bytes ? static_cast<unsigned char>(answer[i + b]) : std::uint32_t{0});
        for (std::size_t d = 0; d <= bytes; ++d)
            out += base64Digits[(group >> (18 - 6 * d)) & 0x3f];
    }
    return out;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::size_t digits = std::min<std::size_t>(4, text.size() - i);
        std::uint32_t group = 0;
        for (std::size_t d = 0; d < 4; ++d) {
            std::size_t value = 0;
            if (d < digits) {
                value = base64Digits.find(text[i + d]);
                if (value == std::string_view::npos)
                    return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        for (std::size_t b = 0; b + 1 < digits; ++b)
            out += static_cast<char>((group >> (16 - 8 * b)) & 0xff);
    }
    return out;
}

void appendCheck(std::string& out, const KeptCheck& check, int format)
{
    out += letter(check.verdict);
    std::string answer = escapedText(check.answer, format);
    if (format != escapedOnly) {
        if (std::string packed = base64Text(check.answer); packed.size() < answer.size())
            answer = std::move(packed);
    }
    out += answer;
}

std::optional<KeptCheck> readCheck(std::string_view text, int format)
{
    if (text.empty())
        return std::nullopt;
    const std::optional<Verdict::Kind> kind = kindOf(text[0]);
    if (!kind)
        return std::nullopt;
    KeptCheck check{{}, *kind};
    if (format != escapedOnly && text.size() > 1 && text[1] == '~') {
        std::optional<std::string> answer = fromBase64(text.substr(2));
        if (!answer)
            return std::nullopt;
        check.answer = std::move(*answer);
        return check;
    }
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

std::optional<KeptBox> readBox(std::string_view text, int format)
{
    KeptBox box;
    if (text.empty())
        return box;
    const std::vector<std::string_view> checks = split(text, ';');
    if (checks.size() > 2)
        return std::nullopt;
    std::vector<KeptCheck> read;
    for (std::string_view c : checks) {
        std::optional<KeptCheck> check = readCheck(c, format);
        if (!check)
            return std::nullopt;
        read.push_back(std::move(*check));
    }
    if (read.front().verdict != Verdict::Kind::CannotRead)
        box.first = read.front();
    box.latest = read.back();
    return box;
}

std::string writtenAs(int format, std::string_view exercise, std::uint32_t caseNumber,
                      const StepProgress& progress)
{
    std::string out = std::to_string(format) + "|" + std::string(exercise) + "|" +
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
                appendCheck(out, *box.first, format);
                out += ';';
            }
            appendCheck(out, *box.latest, format);
        }
    }
    return out;
}

} // namespace

void keepCheck(KeptBox& box, std::string_view answer, Verdict::Kind verdict)
{
    box.latest = KeptCheck{std::string(answer), verdict};
    if (!box.first && verdict != Verdict::Kind::CannotRead)
        box.first = box.latest;
}

std::string progressText(std::string_view exercise, std::uint32_t caseNumber,
                         const StepProgress& progress)
{
    return writtenAs(version, exercise, caseNumber, progress);
}

std::optional<SavedProgress> readProgress(std::string_view text, std::string_view exercise)
{
    if (text.size() > progressLengthLimit)
        return std::nullopt;
    const std::vector<std::string_view> fields = split(text, '|');
    if (fields.size() < 4 || fields[1] != exercise)
        return std::nullopt;
    const std::optional<int> format = readNumber<int>(fields[0]);
    if (format != version && format != escapedOnly)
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
            std::optional<KeptBox> box = readBox(b, *format);
            if (!box)
                return std::nullopt;
            saved.progress.boxes.back().push_back(std::move(*box));
        }
    }
    // Only the one way of writing each progress is read: anything else was not written here.
    const std::string again = writtenAs(*format, exercise, saved.caseNumber, saved.progress);
    if (again != text)
        return std::nullopt;
    return saved;
}
