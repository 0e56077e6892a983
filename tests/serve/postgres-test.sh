#!/usr/bin/env bash
# postgres-test.sh TESSAREL_SERVE EXAMPLES_DIR: the course server's API test
# over PostgreSQL: a database server of its own, in a folder of its own,
# listening on a Unix socket there only, started before and stopped after.
set -u
serve=$1 examples=$2
here=$(cd "$(dirname "$0")" && pwd)
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "no PostgreSQL server (tools/install-deps installs postgresql)"; exit 1; }

dir=$(mktemp -d /tmp/tessarel-pg.XXXXXX)
# PostgreSQL refuses to run as root: as root, its own user runs it.
as=()
if [ "$(id -u)" = 0 ]; then
    chown postgres: "$dir"
    as=(runuser -u postgres --)
fi
stop() {
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
    rm -rf "$dir"
}
trap stop EXIT
"${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U tessarel >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log"; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" start >/dev/null ||
    { cat "$dir/server.log"; exit 1; }
"${as[@]}" "$bin/createdb" -h "$dir" -U tessarel course || exit 1
/usr/bin/python3 "$here/api-test.py" "$serve" "$examples" --database "postgresql:///course?host=$dir&user=tessarel"
