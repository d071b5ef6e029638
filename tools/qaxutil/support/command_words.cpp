// POSIX: the shell's splitting of plain words and quotes, nothing more.
#include "command_words.h"

namespace qaxutils {

// Walks the text once, gathering characters into the current word and closing it at a blank
// outside quotes. Pieces that touch join, so a'b c'd gives the single word "ab cd".
std::optional<std::vector<std::string>> SplitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t at = 0; at < command.size(); ++at) {
        const char c = command[at];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            continue;
        }
        // Kept apart from whether word is empty: '' sets it without adding a character, and so
        // still yields an empty word.
        inWord = true;
        if (c == '\'' || c == '"') {
            for (++at; at < command.size() && command[at] != c; ++at) {
                if (c == '"' && command[at] == '\\' && at + 1 < command.size() &&
                    (command[at + 1] == '"' || command[at + 1] == '\\')) {
                    ++at;
                }
                word += command[at];
            }
            if (at == command.size()) {
                return std::nullopt;
            }
        } else if (c == '\\' && at + 1 < command.size()) {
            // A backslash that ends the text has nothing to escape and falls to the branch below,
            // which keeps it.
            word += command[++at];
        } else {
            word += c;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace qaxutils
