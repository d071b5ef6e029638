#include "commands.h"
namespace qaxutils {
void AddProfileEditCommand(CLI::App&, CCommandAction*) {}
}
