// qaxutil profile: the group and its one-entry commands (set, get, list, sections, delete).
#include "commands.h"
#include "entry_read_failure.h"
#include "file_operand.h"
#include "platform/profile_replace_transaction.h"
#include "platform/profile_transaction.h"
#include "profile/buffers/profile_buffer.h"
#include "profile/encrypted_profile.h"
#include "profile/names/entry_names.h"
#include "profile/values/struct_block.h"
#include "profile_command_support.h"
#include "profile_content_writing.h"
#include "profile_file_lines.h"
#include "profile_ini_form.h"
#include "profile_json_form.h"
#include "profile_whole_commands.h"
#include "text_escapes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace qaxutils {

namespace {

constexpr char kKeySources[] =
    "The key text is the first line of the --key-file or of the --key-command's output, else of "
    "the file that QAXUTILS_PROFILE_KEY_FILE names, else QAXUTILS_PROFILE_KEY, else the built-in "
    "default; it is never taken from the command line nor printed. 'qaxutil profile new-key "
    "PATH' makes a key file.";

// The operands that name one entry.
struct CEntryOperands {
    std::string m_file;
    std::string m_section;
    std::string m_key;
    std::string m_format = "text";
    bool m_allowNewKey = false;

    std::string Describe() const {
        return "entry '" + m_key + "' in section '" + m_section + "' of " + m_file;
    }
};

void AddEntryOperands(CLI::App& command, CEntryOperands& operands) {
    AddFileOperand(command, "FILE", operands.m_file, "the encrypted profile");
    AddOperand(command, "SECTION", operands.m_section, "the section's name");
    AddOperand(command, "KEY", operands.m_key, "the entry's key name");
}

void PrintJson(const nlohmann::ordered_json& value) {
    WriteOutput(FormatJsonText(value));
}

void PrintEntryJson(const CEntryOperands& operands, const CProfileEntry& entry) {
    PrintJson(FormatJsonSectionEntry(operands.m_section, entry));
}

void PrintHex(const BYTE* bytes, std::size_t count) {
    WriteOutput(FormatHexBytes({reinterpret_cast<const char*>(bytes), count}) + "\n");
}

// A listing's lines, written out in pieces of about 64 KiB, so that a long listing never stands
// twice in memory, nor goes out one line at a time.
struct CListingOutput {
    std::string m_pending;

    void WriteIfFull() {
        constexpr std::size_t kPieceBytes = 64 * 1024;
        if (m_pending.size() >= kPieceBytes) {
            Write();
        }
    }
    void Write() {
        WriteOutput(m_pending);
        m_pending.clear();
    }
};

// The listed section's lines that do not read, each a warning; those of other sections are
// another listing's.
void ReportUnreadableLinesOf(const CWholeProfile& read, const std::string& section) {
    for (const CUnreadableLine& line : read.m_unreadable) {
        if (line.m_section == section) {
            ReportWarning(DescribeUnreadableLine(line));
        }
    }
}

// The value operand of set, set-int or set-bytes, read as the entry's kind wants it.
void ReadValueOperand(const std::string& value, const char* valueName, CProfileEntry* entry) {
    switch (entry->m_kind) {
    case EEntryKind::Text:
        entry->m_bytes = value;
        break;
    case EEntryKind::Integer:
        if (!ParseEntryInteger(value, &entry->m_integer)) {
            FailUsage(std::string(valueName) + " must be a decimal 32-bit integer, not '" + value +
                      "'");
        }
        break;
    case EEntryKind::Bytes:
        if (!ParseHexBytes(value, &entry->m_bytes) || entry->m_bytes.empty()) {
            FailUsage(std::string(valueName) + " must be pairs of hex digits, at least one pair");
        }
        break;
    }
}

// The value given on the command line, else read from standard input (--stdin, or the value
// '-'), which keeps a secret out of process listings and the shell's history: its one final
// line end is not part of it. An empty input is refused unless allowed: it is what a failed
// producer gives (false | qaxutil profile set ... --stdin), not a value.
struct CValueOperand {
    std::optional<std::string> m_given;
    bool m_fromInput = false;
    bool m_allowEmpty = false;

    std::string Take(const char* valueName, EEntryKind kind) const {
        if (m_fromInput && m_given) {
            FailUsage(std::string("--stdin and ") + valueName + " both give the value: give one");
        }
        if (!m_fromInput && !m_given) {
            FailUsage(std::string(valueName) + " is required (or --stdin to read it)");
        }
        if (m_given && *m_given != "-") {
            return *m_given;
        }
        std::string text = ReadStandardInput();
        // One final line end, a line feed or the CR and line feed that Windows programs write,
        // is no part of the value.
        if (text.ends_with('\n')) {
            text.pop_back();
            if (text.ends_with('\r')) {
                text.pop_back();
            }
        }
        if (text.empty() && !m_allowEmpty) {
            Fail(std::string("the ") + valueName +
                 " read from standard input is empty; nothing written" +
                 (kind == EEntryKind::Text ? " (--allow-empty stores an empty text)" : ""));
        }
        return text;
    }
};

void AddSetCommand(const CProfileGroup& group, const char* name, const char* description,
                   EEntryKind kind, const char* valueName, const char* valueDescription) {
    CProfileCommand command(group, name, description);
    auto operands = std::make_shared<CEntryOperands>();
    auto value = std::make_shared<CValueOperand>();
    AddEntryOperands(command.App(), *operands);
    command.App()
        .add_option(valueName, value->m_given,
                    std::string(valueDescription) + "; '-' reads it from standard input")
        ->type_name("");
    command.App().add_flag("--stdin", value->m_fromInput,
                           "read the value from standard input (a final line end is dropped), "
                           "so that no process listing shows it");
    if (kind == EEntryKind::Text) {
        command.App().add_flag("--allow-empty", value->m_allowEmpty,
                               "store an empty text read from standard input");
    }
    AddAllowNewKeyOption(command.App(), operands->m_allowNewKey);
    command.SetAction([operands, value, kind, valueName](CEncryptedProfile& profile) {
        CProfileEntry entry{operands->m_key, kind, {}, 0, 0};
        ReadValueOperand(value->Take(valueName, kind), valueName, &entry);
        const std::string problem = FindEntryProblem(operands->m_section, entry);
        if (!problem.empty()) {
            FailUsage(problem);
        }
        const std::string& file = operands->m_file;
        // The check and the write under one lock, so that no other writer comes between.
        CProfileReplaceTransaction transaction(file);
        BeginWrite(transaction, file);
        if (!operands->m_allowNewKey) {
            CheckKeyReadsProfile(profile, transaction.Path(), file, true);
        }
        if (!WriteProfileEntry(profile, operands->m_section, entry, transaction.Path()) ||
            !transaction.Commit()) {
            Fail(DescribeFailedWrite("write the " + operands->Describe(), file) +
                 "; nothing written");
        }
    });
}

void AddSetCommands(const CProfileGroup& group) {
    AddSetCommand(group, "set", "store a text", EEntryKind::Text, "TEXT", "the text");
    AddSetCommand(group, "set-int", "store a 32-bit integer", EEntryKind::Integer, "NUMBER",
                  "a decimal 32-bit integer");
    AddSetCommand(group, "set-bytes", "store bytes given as hex digits", EEntryKind::Bytes, "HEX",
                  "pairs of hex digits, at least one pair");
}

// Reads a struct entry; prints it as text or bytes. With a size, only an entry of exactly
// that many bytes.
void PrintStructEntry(CEncryptedProfile& profile, const CEntryOperands& operands, bool asBytes,
                      DWORD size) {
    // The read and the diagnosis of its failure see one state of the file.
    const CProfileReadView view(operands.m_file.c_str());
    CByteArrayOwner owner;
    DWORD count = size;
    if (size != 0) {
        owner = AllocateZeroedBuffer(size);
        if (!CheckedProfileRead([&] {
                return profile.ReadStructOfSize(operands.m_section.c_str(), operands.m_key.c_str(),
                                                owner.get(), size, operands.m_file.c_str());
            })) {
            FailEntryNotRead(profile, operands.m_file, operands.m_section, operands.m_key, false,
                             size);
        }
    } else {
        BYTE* buffer = nullptr;
        if (!CheckedProfileRead([&] {
                return profile.ReadStruct(operands.m_section.c_str(), operands.m_key.c_str(),
                                          &buffer, operands.m_file.c_str(), &count);
            })) {
            FailEntryNotRead(profile, operands.m_file, operands.m_section, operands.m_key, false);
        }
        owner.reset(buffer);
    }
    const char* bytes = reinterpret_cast<const char*>(owner.get());
    // The text ends at its first zero byte, and always within the bytes read.
    const std::size_t textLength = strnlen(bytes, count);
    if (IsJsonForm(operands.m_format)) {
        CProfileEntry entry{operands.m_key, asBytes ? EEntryKind::Bytes : EEntryKind::Text,
                            std::string(bytes, asBytes ? count : textLength), 0, 0};
        PrintEntryJson(operands, entry);
    } else if (asBytes) {
        PrintHex(owner.get(), count);
    } else {
        WriteOutput(std::string(bytes, textLength) + "\n");
    }
}

void PrintIntEntry(CEncryptedProfile& profile, const CEntryOperands& operands, LONG defaultValue) {
    const CProfileReadView view(operands.m_file.c_str());
    const char* section = operands.m_section.c_str();
    const char* key = operands.m_key.c_str();
    LONG value = defaultValue;
    const bool found = CheckedProfileRead([&] {
                           return profile.FindInt(section, key, &value, operands.m_file.c_str());
                       }) != 0;
    if (IsJsonForm(operands.m_format)) {
        if (found) {
            PrintEntryJson(operands,
                           CProfileEntry{operands.m_key, EEntryKind::Integer, {}, value, 0});
        }
    } else {
        WriteOutput(std::to_string(value) + "\n");
    }
    if (!found) {
        FailEntryNotRead(profile, operands.m_file, operands.m_section, operands.m_key, true, 0,
                         IsJsonForm(operands.m_format) ? "" : "; printed the default");
    }
}

void AddGetCommands(const CProfileGroup& group) {
    {
        CProfileCommand command(group, "get", "print a text");
        auto operands = std::make_shared<CEntryOperands>();
        AddEntryOperands(command.App(), *operands);
        AddFormatOption(command.App(), operands->m_format, {"text", "json"});
        command.SetAction([operands](CEncryptedProfile& profile) {
            PrintStructEntry(profile, *operands, false, 0);
        });
    }
    {
        CProfileCommand command(group, "get-int",
                                "print an integer (DEFAULT, 0 unless given, when missing)");
        auto operands = std::make_shared<CEntryOperands>();
        auto defaultText = std::make_shared<std::string>("0");
        AddEntryOperands(command.App(), *operands);
        command.App().add_option("DEFAULT", *defaultText, "printed when there is no entry");
        AddFormatOption(command.App(), operands->m_format, {"text", "json"});
        command.SetAction([operands, defaultText](CEncryptedProfile& profile) {
            CProfileEntry fallback;
            fallback.m_kind = EEntryKind::Integer;
            ReadValueOperand(*defaultText, "DEFAULT", &fallback);
            PrintIntEntry(profile, *operands, fallback.m_integer);
        });
    }
    {
        CProfileCommand command(group, "get-bytes", "print the bytes as hex");
        auto operands = std::make_shared<CEntryOperands>();
        auto size = std::make_shared<DWORD>(0);
        AddEntryOperands(command.App(), *operands);
        command.App()
            .add_option("--size", *size, "only an entry of exactly N bytes")
            ->type_name("N")
            ->check(CLI::Range(DWORD{1}, kMaxWritableByteCount));
        AddFormatOption(command.App(), operands->m_format, {"text", "json"});
        command.SetAction([operands, size](CEncryptedProfile& profile) {
            PrintStructEntry(profile, *operands, true, *size);
        });
    }
}

// The listings read as the export reads, in one pass over one state of the file, which the
// diagnosis of an empty one sees too: they show the export's escapes and kinds, and a line that
// does not read is a warning, never the end of the listing.
void AddListCommands(const CProfileGroup& group) {
    {
        CProfileCommand command(group, "sections", "print the section names, one a line");
        auto operands = std::make_shared<CEntryOperands>();
        AddFileOperand(command.App(), "FILE", operands->m_file, "the encrypted profile");
        AddFormatOption(command.App(), operands->m_format, {"text", "json"});
        command.SetAction([operands](CEncryptedProfile& profile) {
            const std::string& file = operands->m_file;
            const CProfileReadView view(file.c_str());
            // The names alone are kept, not each section's entries.
            std::vector<std::string> sections;
            const CWholeProfile read = ReadWholeProfile(
                profile, file, {.m_onSection = [&sections](const CProfileSection& section) {
                    sections.push_back(section.m_name);
                }});
            CheckKeyReadsProfile(read, file, false);
            ReportUnreadableLines(read);
            if (sections.empty()) {
                FailNoEntries(file);
            }
            if (!IsJsonForm(operands->m_format)) {
                CListingOutput shown;
                for (const std::string& section : sections) {
                    shown.m_pending += FormatIniName(section) + "\n";
                    shown.WriteIfFull();
                }
                shown.Write();
                return;
            }
            nlohmann::ordered_json names = nlohmann::ordered_json::array();
            for (const std::string& section : sections) {
                names.push_back(FormatJsonSectionName(section));
            }
            PrintJson({{"sections", names}});
        });
    }
    {
        CProfileCommand command(group, "list",
                                "print the section's entries as the export's entry lines (json: "
                                "as the export's json)");
        auto operands = std::make_shared<CEntryOperands>();
        AddFileOperand(command.App(), "FILE", operands->m_file, "the encrypted profile");
        AddOperand(command.App(), "SECTION", operands->m_section, "the section's name");
        AddFormatOption(command.App(), operands->m_format, {"text", "json"});
        command.SetAction([operands](CEncryptedProfile& profile) {
            const std::string& file = operands->m_file;
            const CProfileReadView view(file.c_str());
            CheckKeyReadsProfile(profile, file, false);
            const bool json = IsJsonForm(operands->m_format);
            // The entry lines go out as the entries are read, so that a large section never
            // stands whole in memory; the json form is one object.
            CListingOutput shown;
            CWholeProfileChoice choice{.m_onlySection = &operands->m_section};
            if (!json) {
                choice.m_onEntry = [&shown](const CProfileEntry& entry) {
                    AppendIniEntry(entry, &shown.m_pending);
                    shown.WriteIfFull();
                };
            }
            const CWholeProfile read = ReadWholeProfile(profile, file, choice);
            shown.Write();
            ReportUnreadableLinesOf(read, operands->m_section);
            if (read.m_sectionsRead == 0) {
                FailNothingInSection(profile, file, operands->m_section);
            }
            if (json) {
                WriteOutput(FormatJsonSection(read.m_content.m_sections.front()));
            }
        });
    }
}

struct CDeleteChoice {
    bool m_int = false;
    bool m_struct = false;
};

void DeleteEntry(CEncryptedProfile& profile, const CEntryOperands& operands,
                 const CDeleteChoice& choice) {
    const std::string& file = operands.m_file;
    const char* section = operands.m_section.c_str();
    const char* key = operands.m_key.c_str();
    const std::string problem = FindEntryProblem(
        operands.m_section, CProfileEntry{operands.m_key, EEntryKind::Text, {}, 0, 0});
    if (!problem.empty()) {
        FailUsage(problem);
    }
    CProfileReplaceTransaction transaction(file);
    BeginWrite(transaction, file);
    const std::string& path = transaction.Path();
    const CStructEntryNames structNames =
        EncodeStructEntryNames(profile.m_cipherHolder, section, key);
    const CIntEntryNames intNames = EncodeIntEntryNames(profile.m_cipherHolder, section, key);
    const bool hasStruct =
        SectionHasKey(structNames.m_section.Text(), structNames.m_sizeKey.Text(), path) ||
        SectionHasKey(structNames.m_section.Text(), structNames.m_structKey.Text(), path);
    const bool hasInt = SectionHasKey(intNames.m_section.Text(), intNames.m_intKey.Text(), path);
    const bool removeStruct = hasStruct && !choice.m_int;
    const bool removeInt = hasInt && !choice.m_struct;
    if (removeStruct && removeInt) {
        FailUsage(operands.Describe() +
                  " is both an integer and a text or bytes entry: pick one with --int or --struct");
    }
    if (!removeStruct && !removeInt) {
        FailNothingInSection(profile, file, operands.m_section,
                             std::string(choice.m_int      ? "integer "
                                         : choice.m_struct ? "text or bytes "
                                                           : "") +
                                 operands.Describe());
    }
    if (!RemoveProfileEntry(profile, operands.m_section, operands.m_key, removeStruct, path) ||
        !transaction.Commit()) {
        Fail(DescribeFailedWrite("remove the " + operands.Describe(), file) + "; nothing written");
    }
}

void AddDeleteCommand(const CProfileGroup& group) {
    CProfileCommand command(group, "delete",
                            "remove the entry: both keys of a text or bytes entry, or the "
                            "integer entry");
    auto operands = std::make_shared<CEntryOperands>();
    auto choice = std::make_shared<CDeleteChoice>();
    AddEntryOperands(command.App(), *operands);
    CLI::Option* asInt =
        command.App().add_flag("--int", choice->m_int, "the integer entry, when both exist");
    CLI::Option* asStruct = command.App().add_flag("--struct", choice->m_struct,
                                                   "the text or bytes entry, when both exist");
    asInt->excludes(asStruct);
    asStruct->excludes(asInt);
    command.SetAction([operands, choice](CEncryptedProfile& profile) {
        DeleteEntry(profile, *operands, *choice);
    });
}

} // namespace

std::shared_ptr<CProfileGroupOptions> AddProfileOptions(CLI::App& app) {
    // On the root, the options are taken at every level: before the group, before the command
    // or after it.
    auto options = std::make_shared<CProfileGroupOptions>();
    CLI::Option* keyFile = TakeFileNames(
        app.add_option("--key-file", options->m_key.m_keyFile,
                       "commands that read a profile: the file (or pipe; - for standard input) "
                       "whose first line is the key text")
            ->type_name("PATH"),
        true);
    CLI::Option* keyCommand =
        app.add_option("--key-command", options->m_key.m_keyCommand,
                       "commands that read a profile: the command (run without a shell) whose "
                       "first output line is the key text")
            ->type_name("CMD");
    keyFile->excludes(keyCommand);
    keyCommand->excludes(keyFile);
    CLI::Option* keyWait =
        app.add_option("--key-wait", options->m_key.m_waitSeconds,
                       "commands that read a profile: how long a key pipe or command may take "
                       "(default " +
                           std::to_string(kKeyWait.count()) + ")")
            ->type_name("SECONDS")
            ->check(CLI::Range(1L, 3600L));
    CLI::Option* format =
        app.add_option("--format", options->m_format,
                       "profile commands: the form of the command's text, as its own --format")
            ->type_name("FORM");
    // Given to another command, they would be ignored without a word.
    app.parse_complete_callback([&app, keyFile, keyCommand, keyWait, format, taken = options] {
        const std::vector<CLI::App*> parsed = app.get_subcommands();
        if (parsed.empty()) {
            return;
        }
        const auto takes = [&parsed](const std::vector<const CLI::App*>& commands) {
            return std::find(commands.begin(), commands.end(), parsed.front()) != commands.end();
        };
        for (const CLI::Option* option : {keyFile, keyCommand, keyWait, format}) {
            if (option->count() != 0 &&
                !takes(option == format ? taken->m_formatCommands : taken->m_keyCommands)) {
                throw CLI::ValidationError(
                    option->get_name(),
                    std::string(option == format ? "an option of the profile commands"
                                                 : "an option of the commands that read a "
                                                   "profile") +
                        ", not of '" + parsed.front()->get_name() + "'");
            }
        }
    });
    return options;
}

CProfileGroup AddProfileCommands(CLI::App& app,
                                 const std::shared_ptr<CProfileGroupOptions>& options,
                                 CCommandAction* chosen) {
    CLI::App* profile = app.add_subcommand("profile", "author encrypted profiles");
    profile->footer(kKeySources);
    profile->require_subcommand(1);
    options->m_keyCommands.push_back(profile);
    options->m_formatCommands.push_back(profile);
    const CProfileGroup group{profile, options, chosen};
    AddSetCommands(group);
    AddGetCommands(group);
    AddListCommands(group);
    AddDeleteCommand(group);
    AddWholeProfileCommands(group);
    return group;
}

} // namespace qaxutils
