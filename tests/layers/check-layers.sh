#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers as the build keeps them: no file outside src/ui/ knows the main window, and no source of
# the widget-free libraries includes a Qt Widgets header or a header that is not widget-free itself.
# Usage: check-layers.sh SOURCE_DIR QT_WIDGETS_INCLUDE_DIR WIDGET_FREE_SOURCE...
set -uo pipefail
root=$1
src_dir=$root/src
widgets_dir=$2
shift 2
status=0

# The entry point builds the window; it is the one file of app/ that may.
while IFS= read -r file; do
    echo "knows the main window outside src/ui/: ${file#"$root"/}"
    status=1
done < <(grep -rlE '#include[[:space:]]*"ui/hoofdform\.h"' "$src_dir" --include='*.cpp' --include='*.h' |
         grep -v -e "^$src_dir/ui/" -e "^$src_dir/app/main\.cpp$")

declare -A widget_free
for file in "$@"; do widget_free[${file#"$src_dir"/}]=1; done
for file in "$@"; do
    name=${file#"$src_dir"/}
    while IFS= read -r header; do
        if [[ $header == \<* ]]; then
            # <QLabel> or <QtWidgets/QLabel>: a header of the Widgets module.
            bare=${header#<}; bare=${bare%>}; bare=${bare#QtWidgets/}
            if [[ $header == \<QtWidgets/* || ( $bare == Q* && -e $widgets_dir/$bare ) ]]; then
                echo "includes a Qt Widgets header in a widget-free source: $name $header"
                status=1
            fi
        else
            inner=${header#\"}; inner=${inner%\"}
            if [[ -e $src_dir/$inner && -z ${widget_free[$inner]:-} ]]; then
                echo "includes a header of the window layer in a widget-free source: $name \"$inner\""
                status=1
            fi
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]+[>"]).*/\1/p' "$file")
done
exit $status
