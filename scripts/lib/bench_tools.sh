# Sourced by the bench scripts, with $build set to the build folder: finds the velkaro and
# velkaro-devsim executables below it ($velkaro, $devsim) and checks that GNU time is there.
find_exe() { find "$1" -type f -name "$2" -perm -u+x -print -quit; }
velkaro=$(find_exe "$build" velkaro)
devsim=$(find_exe "$build" velkaro-devsim)
[ -n "$velkaro" ] || { echo "no velkaro executable below $build (build the target velkaro)" >&2; exit 1; }
[ -n "$devsim" ] || { echo "no velkaro-devsim below $build (build the target velkaro-devsim)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (scripts/setup.sh installs it)" >&2; exit 1; }
