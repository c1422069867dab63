// Writes slimming case sheets as PDF, as casesheet --pdf would, so that tests can run a write
// under limits that only a separate process can take: a smaller largest file, another user.
#include "casesheetpdf.h"
#include "slimmingexercise.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::cerr << "usage: casesheetpdf_writer PATH [CASE...]\n";
        return 2;
    }
    std::vector<PdfSheet> sheets;
    for (int i = 2; i < argc || (i == 2 && argc == 2); ++i) {
        const auto script = slimmingExercise().makeScript(std::make_unique<CaseNumberSource>(
            i < argc ? static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)) : 48213));
        script->drawCase();
        sheets.push_back(pdfSheet("Slimming calculation: " + script->caseName(), *script));
    }
    return runWithGui([&] {
        std::string error;
        if (writeCaseSheetPdf(sheets, argv[1], error))
            return 0;
        std::cerr << "casesheetpdf_writer: " << error << "\n";
        return 1;
    });
}
