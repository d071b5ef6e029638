// The editor of the edit benchmark, given as VISUAL: changes the first integer of the text it is
// given to its complement (N to -N-1), so that every edit writes back and two edits in turn
// leave the profile as it was. Argument: the text's FILE, written over in place.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::string text;
    {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    const std::size_t line = text.find("\ninteger ");
    const std::size_t equals = line == std::string::npos ? line : text.find(" = ", line);
    if (equals == std::string::npos) {
        return 1;
    }
    const std::size_t number = equals + 3;
    const std::size_t end = text.find('\n', number);
    const long value = std::strtol(text.c_str() + number, nullptr, 10);
    text.replace(number, end - number, std::to_string(-value - 1));
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    return out.flush() ? 0 : 1;
}
