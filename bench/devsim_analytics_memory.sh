#!/usr/bin/env bash
# Peak memory of ReadAnalyticsBattery over 15 analytics logs of 32 MiB each (no battery records,
# so every one is read) served by velkaro-devsim: runs the devsim_analytics_memory driver and
# prints its peak resident set before and after the search, and GNU time's maximum resident set.
# The logs are made by the simulator on the fly; the phone's fixture lives in a temporary folder.
# Usage: bench/devsim_analytics_memory.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: bench/devsim_analytics_memory.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
find_exe() { find "$build" -type f -name "$1" -perm -u+x -print -quit; }
devsim=$(find_exe velkaro-devsim)
driver=$(find_exe devsim_analytics_memory)
[ -n "$devsim" ] || { echo "no velkaro-devsim below $build" >&2; exit 1; }
[ -n "$driver" ] || { echo "no devsim_analytics_memory below $build" >&2; exit 1; }

# shellcheck source=../scripts/lib/simulator.sh
source "$here/../scripts/lib/simulator.sh"

anna="$here/../tools/devsim/fixtures/phones/anna-iphone-13"
udid=00008110-001A2B3C4D5E801E
phone="$tmp/fixtures/phones/big-logs"
mkdir -p "$phone"
cp -r "$anna/lockdown" "$phone/lockdown"
cat >"$phone/phone.json" <<JSON
{"udid": "$udid", "connections": [{"type": "USB", "deviceId": 1}]}
JSON
python3 - "$phone/crash-reports.json" <<'PY'
import json, sys
logs = [{"path": "/Analytics/Analytics-2024-06-%02d-031522.ips.ca.synced" % (day + 1),
         "size": 32 << 20} for day in range(15)]
json.dump({"folders": ["/Retired"], "logs": logs}, open(sys.argv[1], "w"))
PY

start_simulator "$devsim" -fixtures "$tmp/fixtures"

/usr/bin/time -v "$driver" "$udid" 2>"$tmp/time.log"
grep "Maximum resident set size" "$tmp/time.log"
