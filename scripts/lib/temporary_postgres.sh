# Sourced by the scripts that need a PostgreSQL server of their own (the history's test and its
# benchmark, the Windows test): Debian's server started in a temporary folder, as a user that is
# not root (the server refuses root), listening on a socket in that folder, and with $pg_password
# set also on TCP 127.0.0.1 as a shop's server across a network would: TLS only, with a
# certificate for 127.0.0.1 from a certificate authority of its own ($pg_ca, FOLDER/ca.crt), and
# the password checked with scram-sha-256.
#   find_postgres                 sets $pg_bin to the newest installed server's programs; fails
#                                 when there is none
#   start_postgres FOLDER         creates a cluster in FOLDER/data on first use and starts it;
#                                 sets $pg_url to a URL velkaro takes (over TCP with $pg_password)
#   stop_postgres [MODE]          stops it (pg_ctl's mode: fast by default, immediate when leaving)
pg_bin=
pg_folder=
pg_url=
pg_ca=
pg_as_user=()

find_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
  [ -n "$pg_bin" ] && [ -x "$pg_bin/postgres" ]
}

# A certificate authority and the server's certificate for 127.0.0.1, signed by it; the server
# reads its key and certificate from its data folder (server.key, server.crt), the key only its own.
make_certificates() { # $1 folder
  local folder=$1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=velkaro-test-ca \
    -keyout "$folder/ca.key" -out "$folder/ca.crt" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout "$folder/server.key" \
    -out "$folder/server.csr" 2>/dev/null
  openssl x509 -req -in "$folder/server.csr" -CA "$folder/ca.crt" -CAkey "$folder/ca.key" \
    -CAcreateserial -days 2 -extfile <(echo subjectAltName=IP:127.0.0.1) \
    -out "$folder/server.crt" 2>/dev/null
  install -m 600 "$folder/server.key" "$folder/data/server.key"
  install -m 644 "$folder/server.crt" "$folder/data/server.crt"
  chown --reference="$folder/data" "$folder/data/server.key" "$folder/data/server.crt"
  rm -f "$folder/ca.key" "$folder/server.key" "$folder/server.csr"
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
    if [ -n "${pg_password:-}" ]; then
      printf '%s\n' "$pg_password" >"$pg_folder/password"
      "${pg_as_user[@]}" "$pg_bin/initdb" -D "$pg_folder/data" -A trust -U velkaro --no-sync \
        --pwfile="$pg_folder/password" >/dev/null
      rm -f "$pg_folder/password"
      printf 'local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\n' |
        "${pg_as_user[@]}" tee "$pg_folder/data/pg_hba.conf" >/dev/null
      make_certificates "$pg_folder"
    else
      "${pg_as_user[@]}" "$pg_bin/initdb" -D "$pg_folder/data" -A trust -U velkaro --no-sync >/dev/null
    fi
  fi
  local listen=
  if [ -n "${pg_password:-}" ]; then
    pg_ca=$pg_folder/ca.crt
    listen="127.0.0.1 -c password_encryption=scram-sha-256 -c ssl=on"
  fi
  # fsync off: the data is thrown away, and the disk's speed is not what is measured or tested.
  "${pg_as_user[@]}" "$pg_bin/pg_ctl" -D "$pg_folder/data" -l "$pg_folder/server.log" -w \
    -o "-k $pg_folder -c listen_addresses=$listen -p $pg_port -c fsync=off" start >/dev/null ||
    { cat "$pg_folder/server.log" >&2; return 1; }
  if [ -n "${pg_password:-}" ]; then
    pg_url="postgresql://velkaro:$pg_password@127.0.0.1:$pg_port/postgres"
  else
    pg_url="postgresql:///postgres?host=$pg_folder&port=$pg_port&user=velkaro"
  fi
}

stop_postgres() {
  [ -n "$pg_folder" ] || return 0
  "${pg_as_user[@]}" "$pg_bin/pg_ctl" -D "$pg_folder/data" -m "${1:-fast}" stop >/dev/null 2>&1 || true
}
