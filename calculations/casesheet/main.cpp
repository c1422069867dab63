#include "casesheet.h"
#include "standarddescriptors.h"

#include <csignal>
#include <iostream>

#ifdef CASESHEET_PDF
#include "casesheetpdf.h"

namespace
{

bool makePdf(const SheetSet& document, std::string& pdf, std::string& error)
{
    return runWithGui([&] { return caseSheetPdf(document, pdf, error) ? 0 : 1; }) == 0;
}

} // namespace
#endif

int main(int argc, char* argv[])
{
    holdStandardDescriptors();
    // Past a file size limit a write then fails with "File too large", which casesheet reports,
    // instead of ending it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef CASESHEET_PDF
    const CaseSheetPdfMaker pdf = makePdf;
#else
    const CaseSheetPdfMaker pdf;
#endif
    return runCaseSheet({argv + 1, argv + argc}, systemOutput(), std::cerr, pdf);
}
