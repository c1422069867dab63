// Writes its standard input to PATH as casesheet writes a PDF, so that tests can run a write as
// another user or under a file size limit, which only a separate process can take.
#include "outputfile.h"

#include <csignal>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char* argv[])
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc != 2) {
        std::cerr << "usage: outputfile_writer PATH < BYTES\n";
        return 2;
    }
    const std::string bytes{std::istreambuf_iterator<char>(std::cin), {}};
    std::string error;
    if (writeWholeFile(argv[1], bytes, error))
        return 0;
    std::cerr << "outputfile_writer: " << error << "\n";
    return 1;
}
