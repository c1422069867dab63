#include "catalogue.h"
#include "coretexts.h"
#include "sampletexts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{

using namespace sampletexts;

const Language german{"de"};

// The items of a line, each in a form that shows its kind: "text", #number and its class, |column.
std::string itemsOf(const PrintList& line)
{
    std::string out;
    for (const PrintItem& item : line) {
        if (!out.empty())
            out += ' ';
        switch (item.kind) {
        case PrintItem::Kind::ColumnStop:
            out += '|' + std::to_string(item.column);
            break;
        case PrintItem::Kind::Text:
            out += '"' + item.text + '"';
            break;
        case PrintItem::Kind::Number: {
            std::string shown = numberText(item.value, item.precision);
            out += '#' + shown.substr(1, shown.size() - 2) +
                   (item.precision == Precision::Single ? "f" : "d");
            break;
        }
        }
    }
    return out;
}

struct ExpandRow {
    const char* name;
    PrintList (*line)();
    const char* items;
};

void PrintTo(const ExpandRow& row, std::ostream* os)
{
    *os << row.name;
}

class CatalogueExpands : public testing::TestWithParam<ExpandRow>
{
};

TEST_P(CatalogueExpands, IntoTheItemsOfALine)
{
    EXPECT_EQ(itemsOf(GetParam().line()), GetParam().items);
}

std::string rowName(const testing::TestParamInfo<ExpandRow>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueExpands,
    testing::Values(
        ExpandRow{"plainIsOneText", [] { return say(Plain{}, english); },
                  R"("A line of its own.")"},
        // A number keeps its class; the text around it carries no blank of its own, which
        // numberText gives it. A placeholder can come back.
        ExpandRow{"numbersStayNumbersInTheirClass",
                  [] { return say(Figures{.weight = 97.0, .height = 164.0f}, english); },
                  R"("Weighs" #97d "kg at" #164f "cm, still" #97d "kg")"},
        ExpandRow{"wordsAreAnItemOfTheirOwn",
                  [] { return say(Label{.label = "B", .count = 2.5}, english); },
                  R"("Case " "B" ":" #2.5d)"},
        ExpandRow{"personWordForAMan", [] { return say(PersonWord{.person = Sex::male}, english); },
                  R"("What is " "his" " rate?")"},
        ExpandRow{"personWordForAWoman",
                  [] { return say(PersonWord{.person = Sex::female}, english); },
                  R"("What is " "her" " rate?")"},
        // A chosen branch is literal text, joined with the text beside it.
        ExpandRow{"selectForAWomanWithANumberInside",
                  [] { return say(Chosen{.person = Sex::female, .age = 40.0f}, english); },
                  R"("A woman of" #40f "years takes it.")"},
        ExpandRow{"selectFallsToOtherForAMan",
                  [] { return say(Chosen{.person = Sex::male, .age = 40.0f}, english); },
                  R"("A man of" #40f "years takes it.")"},
        ExpandRow{"selectsMaleBranch", [] { return say(MaleOnly{.person = Sex::male}, english); },
                  R"("He" " runs alone.")"},
        ExpandRow{"selectsEmptyOtherBranch",
                  [] { return say(MaleOnly{.person = Sex::female}, english); },
                  R"("She" " runs.")"},
        ExpandRow{"translationIsChosenByLanguage", [] { return say(Plain{}, german); },
                  R"("Eine Zeile für sich.")"},
        ExpandRow{"translationReordersPlaceholders",
                  [] { return say(Figures{.weight = 97.0, .height = 164.0f}, german); },
                  R"("Bei" #164f "cm wiegt es" #97d "kg")"},
        // Where a person word would not agree, the translation chooses on sex itself.
        ExpandRow{"translationChoosesInsteadOfAPersonWord",
                  [] { return say(PersonWord{.person = Sex::female}, german); },
                  R"("Wie hoch ist ihre Rate?")"},
        ExpandRow{"unknownLanguageIsEnglish", [] { return say(Plain{}, Language{"xx"}); },
                  R"("A line of its own.")"},
        ExpandRow{"questionIsNumberedAtColumnFive",
                  [] { return numbered(12, english, say(Plain{}, english)); },
                  R"x("12)" |5 "A line of its own.")x"}),
    rowName);

// A number of a message in a language takes its decimal mark, whichever catalogue the words
// come from.
TEST(CatalogueExpands, NumbersInTheLanguagesDecimalMark)
{
    const Language comma{"de", ','};
    EXPECT_EQ(plainText(say(Label{.label = "B", .count = 2.5}, english)), "Case B: 2.5 ");
    EXPECT_EQ(plainText(say(Label{.label = "B", .count = 2.5}, comma)), "Fall B: 2,5 ");
    EXPECT_EQ(plainText(say(Figures{.weight = 97.5, .height = 164.5f}, comma)),
              "Bei 164,5 cm wiegt es 97,5 kg");
}

// The core's person words, every one for each sex.
TEST(CatalogueExpands, ThePersonsWordsBySex)
{
    const auto words = [](Sex sex) {
        return plainText(say(coretexts::BmiQuestion{.person = sex}, english)) + " / " +
               plainText(
                   say(coretexts::RespirometerQuestion{.person = sex, .oxygen = 1.5}, english));
    };
    EXPECT_EQ(words(Sex::male), "What is his body mass index? / His oxygen consumption was  1.5 "
                                " L per hour. What is his BMR (in MJ /day)?");
    EXPECT_EQ(words(Sex::female), "What is her body mass index? / Her oxygen consumption was  "
                                  "1.5  L per hour. What is her BMR (in MJ /day)?");
    EXPECT_EQ(sexOf(0), Sex::male);
    EXPECT_EQ(sexOf(1), Sex::female);
}

} // namespace
