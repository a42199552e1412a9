# Sourced by the scripts that need a PostgreSQL server of their own (the history's test and its
# benchmark): Debian's server started in a temporary folder, as a user that is not root (the server
# refuses root), listening only on a socket in that folder.
#   find_postgres                 sets $pg_bin to the newest installed server's programs; fails
#                                 when there is none
#   start_postgres FOLDER         creates a cluster in FOLDER/data on first use and starts it;
#                                 sets $pg_url to a URL velkaro takes
#   stop_postgres [MODE]          stops it (pg_ctl's mode: fast by default, immediate when leaving)
pg_bin=
pg_folder=
pg_url=
pg_as_user=()

find_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
  [ -n "$pg_bin" ] && [ -x "$pg_bin/postgres" ]
}

start_postgres() {
  local user
  pg_folder=$1
  if [ -z "${pg_port:-}" ]; then
    pg_port=$((20000 + RANDOM % 20000))
  fi
  if [ ! -d "$pg_folder/data" ]; then
    chmod 755 "$pg_folder"
    if [ "$(id -u)" -eq 0 ]; then
      user=postgres
      id "$user" >/dev/null 2>&1 || user=nobody
      chown "$user" "$pg_folder"
      pg_as_user=(runuser -u "$user" --)
    fi
    "${pg_as_user[@]}" "$pg_bin/initdb" -D "$pg_folder/data" -A trust -U velkaro --no-sync >/dev/null
  fi
  # fsync off: the data is thrown away, and the disk's speed is not what is measured or tested.
  "${pg_as_user[@]}" "$pg_bin/pg_ctl" -D "$pg_folder/data" -l "$pg_folder/server.log" -w \
    -o "-k $pg_folder -c listen_addresses= -p $pg_port -c fsync=off" start >/dev/null ||
    { cat "$pg_folder/server.log" >&2; return 1; }
  pg_url="postgresql:///postgres?host=$pg_folder&port=$pg_port&user=velkaro"
}

stop_postgres() {
  [ -n "$pg_folder" ] || return 0
  "${pg_as_user[@]}" "$pg_bin/pg_ctl" -D "$pg_folder/data" -m "${1:-fast}" stop >/dev/null 2>&1 || true
}
