# Sourced by the test scripts: starts a PostgreSQL server of the tests' own
# on a free loopback port, in a folder that goes when the shell exits, and
# exports DD_TEST_POSTGRESQL, the URI of an empty database on it. The
# history's PostgreSQL tests run against it.
dd_pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z $dd_pg_bin ]]; then
  echo "no PostgreSQL server installed (scripts/install-dependencies.sh installs it)" >&2
  return 1
fi
dd_pg_dir=$(mktemp -d /tmp/ddhost-postgresql.XXXXXX)
dd_pg_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The server refuses to run as root: it runs as postgres then.
dd_pg_as=()
if [[ $(id -u) -eq 0 ]]; then
  chown postgres: "$dd_pg_dir"
  dd_pg_as=(runuser -u postgres --)
fi
dd_pg_stop() {
  "${dd_pg_as[@]}" "$dd_pg_bin/pg_ctl" -D "$dd_pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dd_pg_dir"
}
trap dd_pg_stop EXIT
"${dd_pg_as[@]}" "$dd_pg_bin/initdb" -D "$dd_pg_dir/data" -U ddhost --auth=trust --no-locale -E UTF8 >/dev/null
"${dd_pg_as[@]}" "$dd_pg_bin/pg_ctl" -D "$dd_pg_dir/data" -l "$dd_pg_dir/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $dd_pg_port -k $dd_pg_dir -c fsync=off" start >/dev/null
"${dd_pg_as[@]}" "$dd_pg_bin/createdb" -h 127.0.0.1 -p "$dd_pg_port" -U ddhost ddhost_tests
export DD_TEST_POSTGRESQL="postgresql://ddhost@127.0.0.1:$dd_pg_port/ddhost_tests"
echo "PostgreSQL for the tests: $DD_TEST_POSTGRESQL"
