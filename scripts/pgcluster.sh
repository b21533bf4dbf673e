#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: a Unix socket only (no
# TCP), in a temporary folder, run as an unprivileged user when called as root.
#   scripts/pgcluster.sh start DIR   makes and starts it; prints its URI
#   scripts/pgcluster.sh stop DIR    stops it and removes DIR
#   scripts/pgcluster.sh down DIR    stops it as an administrator would
#                                    (sessions ended, data kept)
#   scripts/pgcluster.sh up DIR      starts it again after down
# The URI names the server's "postgres" database and its superuser
# vestara_admin, who may connect over the socket without a password; every
# other role gives its password (scram-sha-256).
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=${1:-}; dir=${2:-}
[ -n "$dir" ] || { echo "usage: scripts/pgcluster.sh start|stop|down|up DIR" >&2; exit 2; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}
owner=$(stat -c %U "$dir" 2>/dev/null || id -un)

serve() {
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s start \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      owner=postgres; id "$owner" >/dev/null 2>&1 || owner=nobody
      chown "$owner" "$dir"
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U vestara_admin -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
    cat >"$dir/data/pg_hba.conf" <<HBA
local all vestara_admin trust
local all all scram-sha-256
HBA
    serve
    echo "postgresql:///postgres?host=$dir&user=vestara_admin"
    ;;
  down) as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -s stop ;;
  up) serve ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w -s stop || true
    rm -rf "$dir"
    ;;
  *) echo "usage: scripts/pgcluster.sh start|stop|down|up DIR" >&2; exit 2 ;;
esac
