// The import forms of qaxutil profile, ini and json, on any text: parsing either takes the text or
// refuses it with a failure that names the problem (never a crash, an abort, another exception or
// a hang), and what it takes, formatted in either form and parsed again, is the same content.
#include "command_failure.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"

#include <optional>
#include <string>

namespace qaxutils {
namespace {

std::optional<CProfileContent> Parse(bool json, std::string_view text) {
    try {
        return json ? ParseJsonProfile(text) : ParseIniProfile(text);
    } catch (const CCommandFailure& failure) {
        FUZZ_CHECK(failure.Code() == EExitCode::Failed && *failure.what() != '\0');
        return std::nullopt;
    }
}

} // namespace
} // namespace qaxutils

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qaxutils;
    // Fields: the form (even: ini, odd: json), then the text.
    CFuzzInput input(data, size);
    const bool json = (input.TakeByte() & 1) != 0;
    const std::optional<CProfileContent> content = Parse(json, input.TakeRest());
    if (!content) {
        return 0;
    }
    for (const bool again : {false, true}) {
        const std::string text = again ? FormatJsonProfile(*content) : FormatIniProfile(*content);
        const std::optional<CProfileContent> read = Parse(again, text);
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(*read == *content);
    }
    return 0;
}
