# Sourced by the scripts that run velkaro against the velkaro-devsim executable: a temporary
# folder ($tmp) removed on exit, and the simulator started there with its own pair records.
#   start_simulator DEVSIM [FLAGS...]   starts it on $tmp/usbmuxd, waits for the socket, exports
#                                       USBMUXD_SOCKET_ADDRESS; its output goes to $tmp/devsim.log
#   start_tcp_simulator DEVSIM HOST:PORT [FLAGS...]
#                                       the same on TCP, with fresh pair records; waits for the
#                                       port and leaves USBMUXD_SOCKET_ADDRESS alone
#   stop_simulator                      stops it (it prints its exchange count as it goes)

tmp=$(mktemp -d)
sim_pid=

stop_simulator() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
  fi
}

trap 'stop_simulator; rm -rf "$tmp"' EXIT

start_simulator() {
  local devsim=$1
  shift
  rm -rf "$tmp/usbmuxd"
  "$devsim" -socket "$tmp/usbmuxd" -pairs "$tmp/pairs" "$@" >"$tmp/devsim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    [ -S "$tmp/usbmuxd" ] && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$tmp/devsim.log" >&2; exit 1; }
    sleep 0.05
  done
  [ -S "$tmp/usbmuxd" ] || { echo "simulator did not start" >&2; cat "$tmp/devsim.log" >&2; exit 1; }
  export USBMUXD_SOCKET_ADDRESS="unix://$tmp/usbmuxd"
}

start_tcp_simulator() {
  local devsim=$1 address=$2
  shift 2
  stop_simulator
  rm -rf "$tmp/pairs"
  "$devsim" -tcp "$address" -pairs "$tmp/pairs" "$@" </dev/null >"$tmp/devsim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/${address%:*}/${address##*:}") 2>/dev/null && return
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "simulator did not start" >&2
  cat "$tmp/devsim.log" >&2
  exit 1
}
