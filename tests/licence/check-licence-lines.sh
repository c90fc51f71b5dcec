#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file under src/, tools/, tests/ and bench/ names its licence in its first line, so that
# a file copied out of the tree still says under which terms it may be used: C++ sources with
# "// SPDX-License-Identifier: GPL-3.0-or-later", CMake, shell and Python files with "# ..." (a script
# keeps its #! line first and has it second). The fuzzers' corpora are data, not sources. COPYING at
# the top holds the licence's text.
# Usage: check-licence-lines.sh SOURCE_DIR
set -uo pipefail
root=$1
licence='SPDX-License-Identifier: GPL-3.0-or-later'
status=0
checked=0

while IFS= read -r -d '' file; do
    name=${file#"$root"/}
    first=
    second=
    { IFS= read -r first; IFS= read -r second; } <"$file"
    case $name in
        *.cpp | *.h | *.hpp | *.cc | *.c) want="// $licence" line=$first ;;
        *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt) want="# $licence" line=$first ;;
        *) [[ $first == '#!'* ]] || continue # not a source file (a README, a dictionary, data)
           want="# $licence" line=$first ;;
    esac
    [[ $first == '#!'* ]] && line=$second
    checked=$((checked + 1))
    if [[ $line != "$want" ]]; then
        if [[ $first == '#!'* ]]; then
            echo "no \"$want\" as the second line, after #!: $name"
        else
            echo "no \"$want\" as the first line: $name"
        fi
        status=1
    fi
done < <(find "$root/src" "$root/tools" "$root/tests" "$root/bench" -path "$root/tests/fuzz/corpus" -prune \
             -o -type f -print0 | sort -z)

# The licence those lines name comes with the tree, whole.
if ! grep -q '^ *GNU GENERAL PUBLIC LICENSE$' "$root/COPYING" 2>/dev/null ||
   ! grep -q '^ *Version 3, 29 June 2007$' "$root/COPYING" ||
   ! grep -q '^ *END OF TERMS AND CONDITIONS$' "$root/COPYING"; then
    echo "COPYING does not hold the whole text of the GNU GPL, version 3"
    status=1
fi

if [[ $checked -eq 0 ]]; then
    echo "no source files found under $root"
    status=1
fi
exit $status
