#!/bin/sh
# Hang-up to exit: how long the door takes to end after the caller's line drops.
# A remote session as a BBS on Linux starts it (DOOR.SYS, "/FD", a pseudo-terminal
# on standard input and output and as the controlling terminal) is shown its
# title screen; then the far end closes the pseudo-terminal, which hangs the
# line up, and the time runs until the door has exited. Each run checks that the
# door wrote DOOR.SYS back.
#   bench/hangup_exit.sh [--samples N] [build-directory]   (default: 20, build)
# The installation is made fresh by the build's velmorathane-admin init.
# Needs python3 for the pseudo-terminal.
set -eu

samples=20
if [ "${1:-}" = --samples ]; then
  samples=$2
  shift 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$here/$build ;; esac
door=$build/src/app/velmorathane
admin=$build/tools/velmorathane-admin
[ -x "$door" ] && [ -x "$admin" ] || { echo "no door or admin tool in $build (build both first)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmorathane-hangup.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
"$admin" init "$work/door" >/dev/null
printf 'DOOR.SYS\r\nBench BBS\r\nRowan\r\nVale\r\n' > "$work/door/DOOR.CFG"

cd "$work/door"
python3 - "$door" "$here/tests/fixtures/dropfiles/DOOR.SYS" "$samples" <<'PY'
import os, pty, select, shutil, statistics, sys, time

door, drop_file, samples = sys.argv[1], sys.argv[2], int(sys.argv[3])
CURSOR_REQUEST, CURSOR_REPORT = b"\x1b[6n", b"\x1b[24;80R"
TITLE_END = b"to Continue "

def one_run():
    shutil.copyfile(drop_file, "DOOR.SYS")
    before = os.stat("DOOR.SYS").st_mtime_ns
    with open("DOOR.SYS", "rb") as f:
        original = f.read()
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(door, [door, "DOOR.CFG", "/FD"])
    seen = bytearray()
    answered = False
    deadline = time.time() + 20
    while time.time() < deadline:
        r, _, _ = select.select([fd], [], [], 0.05)
        if not r:
            if answered and TITLE_END in seen:
                break  # the whole title, and quiet after it
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        seen.extend(data)
        if not answered and CURSOR_REQUEST in seen:
            os.write(fd, CURSOR_REPORT)
            answered = True
    if TITLE_END not in seen:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        os.close(fd)
        return None
    time.sleep(0.2)  # the door waits at the title's prompt
    start = time.perf_counter()
    os.close(fd)  # the hang-up
    os.waitpid(pid, 0)
    ms = (time.perf_counter() - start) * 1000
    with open("DOOR.SYS", "rb") as f:
        written = f.read()
    if os.stat("DOOR.SYS").st_mtime_ns == before and written == original:
        print("the door did not write DOOR.SYS back", file=sys.stderr)
        return None
    return ms

times = []
failures = 0
for _ in range(samples):
    ms = one_run()
    if ms is None:
        failures += 1
    else:
        times.append(ms)
if not times:
    print("no run reached the title", file=sys.stderr)
    sys.exit(1)
times.sort()
at = lambda q: times[int(q * (len(times) - 1))]
print("hang-up to exit with DOOR.SYS written, %d runs: median %.2f ms, min %.2f ms, p90 %.2f ms, max %.2f ms"
      % (len(times), statistics.median(times), times[0], at(0.9), times[-1]))
if failures:
    print("%d runs failed" % failures)
    sys.exit(1)
PY
