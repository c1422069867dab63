#pragma once

#include <string>

namespace casesheet
{

// The help that casesheet --help prints, fitted to a terminal of 80 columns; pdfSupported says
// whether this build writes PDFs.
std::string usage(bool pdfSupported);

// The exercises' names as a refusal lists them: "slimming or cachexia".
std::string joinedNames();

// The codes --language takes, as a refusal lists them: "en or de".
std::string languageCodes();

// The draws of an exercise with n of them as the help names them: D1,...,Dn, every name when
// there are no more than two.
std::string drawNames(int n);

} // namespace casesheet
