#include "sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A reader of the model gets every field back as it was, whatever a name or a line holds: the
// whole text of a small set, worked out by hand.
TEST(SheetJson, WritesTheWholeSetWithItsTextEscaped)
{
    SheetSet set;
    set.kind = SheetKind::AcceptedKey;
    set.program = "slimming";
    set.title = "Slimming calculation: class list of 1 student";
    set.index = {{"Bo \"B\" O\\Neil", 0, 1}};
    Sheet sheet;
    sheet.caseName = "case 0";
    sheet.caption = "Slimming calculation: case 0";
    sheet.student = "Bo \"B\" O\\Neil";
    sheet.sections = {
        {SheetSection::Kind::Opening, 0, {{SheetInk::Question, {}}}},
        {SheetSection::Kind::Answer,
         1,
         {sheetLine({columnStop(5), text("BMI ="), number(25.5f)}, SheetInk::Answer),
          sheetLine({text("1)"), columnStop(5), text("tab\there")}, SheetInk::Accepted)},
         {{"", "25.5", "25 to 26 kg/m2"}}}};
    set.sheets = {sheet};
    EXPECT_EQ(
        sheetJson(set),
        R"j({"kind":"accepted","program":"slimming",)j"
        R"j("title":"Slimming calculation: class list of 1 student",)j"
        R"j("index":[{"name":"Bo \"B\" O\\Neil","case":0}],)j"
        R"j("sheets":[{"case":"case 0","caption":"Slimming calculation: case 0",)j"
        R"j("student":"Bo \"B\" O\\Neil","address":"","qr":"","sections":[)j"
        R"j({"kind":"opening","step":0,"lines":[{"ink":"question","runs":[]}],"accepted":[]},)j"
        R"j({"kind":"answer","step":1,"lines":[)j"
        R"j({"ink":"answer","runs":[{"column":5,"text":"BMI = 25.5 "}]},)j"
        R"j({"ink":"accepted","runs":[{"column":0,"text":"1)"},)j"
        R"j({"column":5,"text":"tab\u0009here"}]}],)j"
        R"j("accepted":[{"name":"","shown":"25.5","range":"25 to 26 kg/m2"}]}]}]})j");
}

TEST(SheetJson, ARefusalNamesItsFieldOrNone)
{
    EXPECT_EQ(refusalJson({SheetRefusal::Field::ClassList, "line 2 repeats \"Ada\"",
                           "the class list 'c.txt'"}),
              R"j({"refused":{"field":"classlist","message":"line 2 repeats \"Ada\"",)j"
              R"j("about":"the class list 'c.txt'"}})j");
    EXPECT_EQ(refusalJson({SheetRefusal::Field::None, "no", ""}),
              R"j({"refused":{"field":null,"message":"no","about":""}})j");
}

// A line's runs print as the print list they came from: text run on after a number, a stop past
// the print position running on too.
TEST(SheetLine, PrintsAsItsPrintList)
{
    const PrintList line{text("ab"),    number(2.0),    columnStop(3), text("c"),
                         columnStop(9), columnStop(12), text("d")};
    EXPECT_EQ(lineText(sheetLine(line)), plainText(line));
    EXPECT_EQ(lineText(sheetLine(line)), "ab 2 c     d");
}

} // namespace
