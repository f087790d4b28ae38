#!/usr/bin/env python3
"""One caller through the built door on a pseudo-terminal, as a BBS runs it:
the door started with DOOR.CFG /FD in the board's folder (where DOOR.SYS names
the caller), right answers to RIGHT questions, then "quit" and out.

    league_soak_caller.py DOOR BOARD_DIR RIGHT [TIMEOUT_SECONDS]

Exit status 0 when the session ran through to the door's own exit with 0."""
import os
import pty
import re
import select
import signal
import sys
import time

ESCAPE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def main():
    door, board, right = sys.argv[1], sys.argv[2], int(sys.argv[3])
    deadline = time.monotonic() + (float(sys.argv[4]) if len(sys.argv) > 4 else 60.0)
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(board)
        os.execv(door, [door, "DOOR.CFG", "/FD"])
    seen = b""      # the door's output, escapes removed, since the last key sent
    raw = b""

    def send(keys):
        nonlocal seen
        seen = b""
        os.write(master, keys)

    def wait_for(*texts, quiet=0.3):
        """Until the texts have come and then the door has been quiet a moment
        (it reads its keys only once the screen is drawn)."""
        nonlocal seen, raw
        last = time.monotonic()
        while not all(t in seen for t in texts) or time.monotonic() - last < quiet:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("waited for %r; last output %r" % (texts, seen[-300:]))
            ready, _, _ = select.select([master], [], [], min(left, 0.05))
            if not ready:
                continue
            last = time.monotonic()
            try:
                chunk = os.read(master, 65536)
            except OSError:
                raise EOFError("the door ended while waiting for %r" % (texts,))
            if not chunk:
                raise EOFError("the door ended while waiting for %r" % (texts,))
            raw += chunk
            # A terminal answers the door's cursor position request.
            while b"\x1b[6n" in raw:
                raw = raw.replace(b"\x1b[6n", b"", 1)
                os.write(master, b"\x1b[1;1R")
            raw = raw[-16:]
            seen += ESCAPE.sub(b"", chunk)

    try:
        wait_for(b"Press (ENTER) to Continue")
        send(b"\r")
        wait_for(b"Make your selection")
        send(b"p")
        for question in range(1, right + 2):
            # The question screen is drawn in place: its closing line is the sign.
            wait_for(b"Answer this correctly", b"experience points.")
            send(b"the answer\r" if question <= right else b"quit\r")
        wait_for(b"Thank you for playing!")
        send(b"\r")
        while time.monotonic() < deadline:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done == pid:
                return 0 if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0 else 1
            try:
                select.select([master], [], [], 0.2)
                os.read(master, 65536)
            except OSError:
                pass
        raise TimeoutError("the door did not exit")
    except (TimeoutError, EOFError) as e:
        sys.stderr.write("caller in %s: %s\n" % (board, e))
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)
        return 1


if __name__ == "__main__":
    sys.exit(main())
