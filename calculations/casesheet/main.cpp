#include "casesheet.h"

#include <iostream>

#ifdef CASESHEET_PDF
#include "casesheetpdf.h"

namespace
{

bool writePdf(const std::vector<CaptionedCase>& cases, const std::string& path, std::string& error)
{
    std::vector<PdfSheet> sheets;
    for (const CaptionedCase& c : cases)
        sheets.push_back(pdfSheet(c.caption, *c.script));
    return runWithGui([&] { return writeCaseSheetPdf(sheets, path, error) ? 0 : 1; }) == 0;
}

} // namespace
#endif

int main(int argc, char* argv[])
{
#ifdef CASESHEET_PDF
    const CaseSheetPdfWriter pdf = writePdf;
#else
    const CaseSheetPdfWriter pdf;
#endif
    return runCaseSheet({argv + 1, argv + argc}, std::cout, std::cerr, pdf);
}
