#!/usr/bin/env bash
# ini-set.sh FILE SECTION KEY VALUE: sets KEY=VALUE in [SECTION] of an INI file (names compared
# without regard to case), adding the key or the section when missing; every other line is kept.
set -euo pipefail
file=$1 section=$2 key=$3 value=$4
tmp=$(mktemp "${file}.XXXXXX")
awk -v section="$section" -v key="$key" -v value="$value" '
function lc(s) { return tolower(s) }
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
BEGIN { insec = 0; done = 0; eol = "\r" }
{
    line = $0
    t = trim(line)
    if (t ~ /^\[.*\]$/) {
        if (insec && !done) { print key "=" value eol; done = 1 }
        insec = (lc(substr(t, 2, length(t) - 2)) == lc(section))
        print line
        next
    }
    if (insec && !done) {
        eq = index(t, "=")
        if (eq > 0 && lc(trim(substr(t, 1, eq - 1))) == lc(key)) { print key "=" value eol; done = 1; next }
    }
    print line
}
END {
    if (!done) {
        if (!insec) print "[" section "]" eol
        print key "=" value eol
    }
}' "$file" > "$tmp"
mv "$tmp" "$file"
