// The program's command line as one text.
#pragma once

#include <string>

// The arguments after the program's name, joined by single spaces; "" when
// there are none.
std::string CommandLineText(int argc, char** argv);
