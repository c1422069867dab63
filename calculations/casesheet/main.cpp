#include "casesheet.h"

#include <iostream>

int main(int argc, char* argv[])
{
    return runCaseSheet({argv + 1, argv + argc}, std::cout, std::cerr);
}
