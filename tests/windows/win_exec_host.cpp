// Starts each command line read from standard input with WinExec and writes its result, one a
// line. Built for both systems: under Wine it calls the system's own WinExec, as the DLL does, on
// Linux ours, so that the two can be compared.
#include "platform/win32.h"

#include <iostream>
#include <string>

int main() {
    std::string commandLine;
    while (std::getline(std::cin, commandLine)) {
        std::cout << WinExec(commandLine.c_str(), SW_SHOWNORMAL) << std::endl;
    }
    return 0;
}
