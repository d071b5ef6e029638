# bash completion for qaxutil: its commands and options as its own --help gives them (so that
# they never drift from the tool), files where a file goes, commands after --key-command.
# Section and key names are never completed: they are secret, and listing them needs the key.

# _qaxutil_help TOOL WORD...: "sub NAME", "opt NAME value|flag", "forms NAME LIST" and
# "positionals" lines for the command that the words name.
_qaxutil_help() {
    "$@" --help 2>/dev/null | awk '
        /^Subcommands:/ { part = "sub"; next }
        /^Options:/ { part = "opt"; next }
        /^Positionals:/ { print "positionals"; part = ""; next }
        /^$/ { part = ""; next }
        part == "sub" && /^  [a-z]/ { print "sub", $1 }
        part == "opt" && /^  -/ {
            name = $1
            sub(/^-[A-Za-z],/, "", name)
            kind = ($2 == "" || $2 ~ /^(Excludes|Needs):$/ || $2 == "REQUIRED") ? "flag" : "value"
            print "opt", name, kind
            if (match($2, /\{[^}]*\}/)) {
                print "forms", name, substr($2, RSTART + 1, RLENGTH - 2)
            }
        }'
}

_qaxutil() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local tool=${COMP_WORDS[0]}
    local -a path=() subs=() opts=()
    local -A takes_value=() forms=()
    local positionals=0 operands=0 options_end=0 i word kind name rest

    # Reads the help of the command that path names into subs, opts, takes_value and forms.
    _qaxutil_learn() {
        subs=()
        positionals=0
        while read -r kind name rest; do
            case $kind in
            sub) subs+=("$name") ;;
            opt)
                [[ " ${opts[*]} " == *" $name "* ]] || opts+=("$name")
                [[ $rest == value ]] && takes_value[$name]=1
                ;;
            forms) forms[$name]=${rest//,/ } ;;
            positionals) positionals=1 ;;
            esac
        done < <(_qaxutil_help "$tool" "${path[@]}")
    }
    _qaxutil_learn
    for ((i = 1; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        if ((options_end)); then
            ((++operands))
        elif [[ $word == -- ]]; then
            options_end=1
        elif [[ $word == -* ]]; then
            [[ $word != *=* && -n ${takes_value[$word]:-} ]] && ((++i))
        elif ((operands == 0)) && [[ " ${subs[*]} " == *" $word "* ]]; then
            path+=("$word")
            _qaxutil_learn
        else
            ((++operands))
        fi
    done

    # One reply a line, so that a file name with blanks stays one.
    _qaxutil_reply() { mapfile -t COMPREPLY < <(compgen "$@" -- "$cur"); }
    COMPREPLY=()
    if [[ -n ${takes_value[$prev]:-} ]] && ! ((options_end)); then
        case $prev in
        --key-command) _qaxutil_reply -c ;;
        --key-wait | --size) ;;
        *)
            if [[ -n ${forms[$prev]:-} ]]; then
                _qaxutil_reply -W "${forms[$prev]}"
            else
                compopt -o filenames 2>/dev/null
                _qaxutil_reply -f
            fi
            ;;
        esac
    elif [[ $cur == -* ]] && ! ((options_end)); then
        _qaxutil_reply -W "${opts[*]}"
    elif ((${#subs[@]} > 0 && operands == 0)); then
        _qaxutil_reply -W "${subs[*]}"
    elif ((positionals && operands == 0)); then
        # The first operand of every command that has one is a file: the profile, or the key
        # file of new-key.
        compopt -o filenames 2>/dev/null
        _qaxutil_reply -f
    fi
}
complete -F _qaxutil qaxutil
