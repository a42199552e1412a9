#!/usr/bin/env bash
# How much of each QML file the QML compiler turned into C++: the number of its bindings and
# functions compiled ahead of time, read from the code qmlcachegen wrote for it (Qt 6.4's
# qmlcachegen has no report of its own). A binding it could not compile runs in the JavaScript
# engine. Prints figures only.
# Usage: bench/qml_compiled_functions.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/qml_compiled_functions.sh BUILD_DIR}
cache="$build/src/gui/.rcc/qmlcache/velkaro_gui_qml_qml"
[ -d "$cache" ] || { echo "build the window in $build first" >&2; exit 1; }
total=0
while read -r file; do
  # One entry per compiled function in aotBuiltFunctions, closed by an entry without code.
  entries=$(grep -cE '^(\{|[[:space:]]*\},\{) [0-9]+, QMetaType::fromType<' "$file" || true)
  ends=$(grep -c 'QMetaType::fromType<void>(), {}, nullptr' "$file" || true)
  count=$((entries - ends))
  total=$((total + count))
  printf '%-32s %4d\n' "${file#"$cache/"}" "$count"
done < <(find "$cache" -mindepth 2 -name '*_qml.cpp' | sort)
printf '%-32s %4d\n' total "$total"
