#!/usr/bin/env bash
# A throw-away PostgreSQL server for the services server's tests: "start DIR" makes a fresh
# cluster in a temporary folder, trusting local connections and reached over a Unix socket only
# (so it needs no free port and nothing outside can reach it), and writes the socket's folder
# to DIR/host; "stop DIR" stops it and removes it. Without the PostgreSQL server (Debian package
# postgresql) it writes why to DIR/skipped and says so: those tests then skip.
# The server refuses to run as root: as root it runs as the unprivileged user nobody.
set -euo pipefail
action="${1:-}"
dir="${2:-}"
if [[ -z "$dir" || ( "$action" != start && "$action" != stop ) ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

as_server=()
if [ "$(id -u)" -eq 0 ]; then as_server=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi

bindir=""
for candidate in "$(pg_config --bindir 2>/dev/null || true)" /usr/lib/postgresql/*/bin; do
  if [[ -x "$candidate/initdb" && -x "$candidate/pg_ctl" && -x "$candidate/postgres" ]]; then
    bindir="$candidate"
    break
  fi
done

if [ "$action" = stop ]; then
  if [ -f "$dir/cluster" ]; then
    cluster="$(cat "$dir/cluster")"
    (cd / && "${as_server[@]}" "$bindir/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null) || true
    rm -rf "$cluster"
  fi
  rm -rf "$dir"
  exit 0
fi

rm -rf "$dir"
mkdir -p "$dir"
if [ -z "$bindir" ]; then
  echo "no PostgreSQL server installed (Debian package postgresql): the PostgreSQL back end's tests are skipped" |
    tee "$dir/skipped"
  exit 0
fi
cluster="$(mktemp -d /tmp/sledge-postgresql.XXXXXX)"
echo "$cluster" >"$dir/cluster"
if [ ${#as_server[@]} -gt 0 ]; then chown nobody:nogroup "$cluster"; fi
cd /
if ! "${as_server[@]}" "$bindir/initdb" -D "$cluster/data" -U sledge -A trust -E UTF8 \
  --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  echo "postgres_server.sh: initdb failed" >&2
  exit 1
fi
if ! "${as_server[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -c fsync=off -c max_connections=200" \
  start >/dev/null; then
  cat "$cluster/server.log" >&2
  echo "postgres_server.sh: the server did not start" >&2
  exit 1
fi
echo "$cluster" >"$dir/host"
echo "PostgreSQL for the tests at $cluster ($("$bindir/postgres" --version))"
