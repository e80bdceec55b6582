#!/usr/bin/env bash
# A burst of N call records over loopback TCP into `quelta-cli collect --listen`:
# exits 0 only when every record is stored. Time it from outside:
#   farm-bench -n 3 -- bench/rajada_tcp.sh build/release/src/quelta-cli 10000
# SEM_SPOOL=1 puts a folder where the spool file goes, so the collector runs
# without it: the spool's cost is the difference (farm-bench --vs).
set -euo pipefail
cli="$(realpath "${1:?quelta-cli}")"
n="${2:-10000}"
dir="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$dir"' EXIT
export XDG_CONFIG_HOME="$dir/config"
"$cli" init --home "$dir/home" --demo >/dev/null
banco="$(head -1 "$dir/home/bilvora.ini" | tr -d '\r')"
[ "${SEM_SPOOL:-0}" = 1 ] && mkdir "$dir/home/gravacao.spool"
conta() { sqlite3 "$banco" 'SELECT COUNT(*) FROM chamsai' 2>/dev/null || echo 0; }
antes="$(conta)"
porta="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
"$cli" collect --home "$dir/home" --listen "127.0.0.1:$porta" 2>"$dir/coleta.err" &
pid=$!
python3 - "$porta" "$n" <<'PY'
import socket, sys, time
porta, n = int(sys.argv[1]), int(sys.argv[2])
linhas = []
for i in range(n):
    dia, resto = divmod(i, 1440)
    h, m = divmod(resto, 60)
    l = list(" " * 58)
    def poe(pos, t):
        l[pos - 1:pos - 1 + len(t)] = t
    poe(1, "%02d/11/26" % (1 + dia % 28)); poe(12, "%02d:%02d" % (h, m)); poe(19, "2040")
    poe(24, "001"); poe(28, "3031%04d" % (i % 10000)); poe(49, "00:02:10"); poe(58, "S")
    linhas.append("".join(l) + "\r\n")
for _ in range(200):
    try:
        s = socket.create_connection(("127.0.0.1", porta)); break
    except OSError:
        time.sleep(0.05)
s.sendall("".join(linhas).encode("latin-1")); s.close()
PY
for _ in $(seq 1 2400); do
  [ "$(conta)" -ge $((antes + n)) ] && break
  sleep 0.05
done
kill -TERM "$pid"; wait "$pid"; pid=
grep -q "^$n chamadas gravadas" "$dir/coleta.err" || { tail -3 "$dir/coleta.err" >&2; exit 1; }
