#include "caselink.h"

#include "quoting.h"

#include <algorithm>
#include <cctype>

namespace
{

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

// The blanks of Unicode (Zs) as UTF-8: a link holding one was cut from running text or mistyped,
// and a browser would not take it as one address.
constexpr std::string_view blanks[] = {" ",
                                       "\xC2\xA0",
                                       "\xE1\x9A\x80",
                                       "\xE2\x80\x80",
                                       "\xE2\x80\x81",
                                       "\xE2\x80\x82",
                                       "\xE2\x80\x83",
                                       "\xE2\x80\x84",
                                       "\xE2\x80\x85",
                                       "\xE2\x80\x86",
                                       "\xE2\x80\x87",
                                       "\xE2\x80\x88",
                                       "\xE2\x80\x89",
                                       "\xE2\x80\x8A",
                                       "\xE2\x80\xAF",
                                       "\xE2\x81\x9F",
                                       "\xE3\x80\x80"};

bool isDigits(std::string_view s)
{
    return s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The host of an authority (user@host:port), empty when there is none or the port is no number.
bool hasHost(std::string_view authority)
{
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1)
            return false;
        port = authority.substr(close + 1);
        if (!port.empty() && port.front() != ':')
            return false;
    } else {
        const std::size_t colon = authority.find(':');
        if (colon == 0)
            return false;
        port = authority.substr(std::min(colon, authority.size()));
    }
    return authority.size() > port.size() && (port.empty() || isDigits(port.substr(1)));
}

} // namespace

std::string linkProblem(std::string_view url)
{
    switch (textFault(url)) {
    case TextFault::notUtf8:
        return "the link is not UTF-8 text";
    case TextFault::controlOrInvisible:
        return "the link holds a control or format character";
    case TextFault::none:
        break;
    }
    if (std::any_of(std::begin(blanks), std::end(blanks),
                    [&](std::string_view blank) { return url.find(blank) != url.npos; }))
        return "the link holds a blank";
    const std::size_t schemeLength = startsWithNoCase(url, "http://")    ? 7
                                     : startsWithNoCase(url, "https://") ? 8
                                                                         : 0;
    if (schemeLength == 0)
        return "the link is not an http:// or https:// address";
    const std::string_view rest = url.substr(schemeLength);
    if (!hasHost(rest.substr(0, rest.find('/'))))
        return "the link names no host after its http:// or https://";
    if (url.find_first_of("?#") != std::string_view::npos)
        return "the link holds a ? or #; give the address of the folder that holds the pages";
    if (characterCount(url) > longestLink)
        return "the link has more than " + std::to_string(longestLink) + " characters";
    return {};
}

std::string caseAddress(std::string_view url, std::string_view exercise, std::uint32_t caseNumber,
                        AnswersPolicy answers)
{
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url) + "/" + std::string(exercise) +
           ".html?case=" + std::to_string(caseNumber) +
           (answers == AnswersPolicy::AnyTime ? "" : "&answers=" + answersSettingText(answers));
}
