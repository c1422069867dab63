#include "caselink.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct LinkRow {
    const char* name;
    std::string url;
    std::string problem; // empty: taken
};

class Link : public testing::TestWithParam<LinkRow>
{
};

TEST_P(Link, IsTakenOrRefusedWithTheReason)
{
    EXPECT_EQ(linkProblem(GetParam().url), GetParam().problem);
}

const std::string notWeb = "the link is not an http:// or https:// address";
const std::string noHost = "the link names no host after its http:// or https://";

INSTANTIATE_TEST_SUITE_P(
    Table, Link,
    testing::Values(
        LinkRow{"Https", "https://example.org/energy", ""},
        LinkRow{"HttpWithPortAndSlash", "http://127.0.0.1:8080/", ""},
        LinkRow{"SchemeInCapitals", "HTTPS://Example.org", ""},
        LinkRow{"Ipv6Host", "http://[::1]:8000/pages", ""},
        LinkRow{"NonAsciiPath", "https://example.org/\xC3\xA9nergie", ""},
        LinkRow{"Ftp", "ftp://example.org/energy", notWeb},
        LinkRow{"File", "file:///home/teacher/pages", notWeb},
        LinkRow{"NoScheme", "example.org/energy", notWeb},
        LinkRow{"JavaScript", "javascript:alert(1)", notWeb},
        LinkRow{"SchemeAlone", "https://", noHost},
        LinkRow{"PathWithoutHost", "https:///energy", noHost},
        LinkRow{"PortWithoutHost", "http://:8080/", noHost},
        LinkRow{"PortNotANumber", "http://example.org:http/", noHost},
        LinkRow{"Blank", "https://example.org/my pages", "the link holds a blank"},
        LinkRow{"NoBreakSpace", "https://example.org/my\xC2\xA0pages", "the link holds a blank"},
        LinkRow{"LineFeed", "https://example.org/\n",
                "the link holds a control or format character"},
        LinkRow{"BidiOverride", "https://example.org/\xE2\x80\xAEgpj",
                "the link holds a control or format character"},
        LinkRow{"NotUtf8", "https://example.org/\xFF", "the link is not UTF-8 text"},
        LinkRow{"Query", "https://example.org/energy?x=1",
                "the link holds a ? or #; give the address of the folder that holds the pages"},
        LinkRow{"Fragment", "https://example.org/#top",
                "the link holds a ? or #; give the address of the folder that holds the pages"},
        LinkRow{"TwoHundredCharacters", "https://example.org/" + std::string(180, 'a'), ""},
        LinkRow{"LongerThanTwoHundred", "https://example.org/" + std::string(181, 'a'),
                "the link has more than 200 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseAddress, PutsOneSlashBeforeThePage)
{
    for (const char* url : {"https://example.org/energy", "https://example.org/energy/",
                            "https://example.org/energy///"})
        EXPECT_EQ(caseAddress(url, "slimming", 48213),
                  "https://example.org/energy/slimming.html?case=48213")
            << url;
    EXPECT_EQ(caseAddress("HTTP://Example.org", "cachexia", 0),
              "HTTP://Example.org/cachexia.html?case=0");
    EXPECT_EQ(caseAddress("https://x.org/energy/", "slimming", 48213, AnswersPolicy::AfterCheck),
              "https://x.org/energy/slimming.html?case=48213&answers=after-check");
    EXPECT_EQ(caseAddress("https://x.org/energy", "slimming", 7, AnswersPolicy::AnyTime),
              "https://x.org/energy/slimming.html?case=7")
        << "any time is the page's default";
}

} // namespace
