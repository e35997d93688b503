#!/usr/bin/env python3
"""velmic-cli asks for a passphrase on its controlling terminal with the
echo off, twice before it encrypts, and turns the echo back on; the typed
passphrase never appears on the terminal.

Usage: terminal_passphrase.py VELMIC_CLI"""

import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time

# The shared helpers beside this script, found from any working folder and
# compiled in memory only, so that a run leaves nothing in the source tree.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
from bmp_carrier import carrier  # noqa: E402


def read_until(fd, wanted, seen):
    deadline = time.monotonic() + 30
    while wanted not in seen:
        if time.monotonic() > deadline:
            raise AssertionError(f"waited for {wanted!r}, terminal shows {seen!r}")
        ready, _, _ = select.select([fd], [], [], 1)
        if ready:
            try:
                chunk = os.read(fd, 1024)
            except OSError:
                chunk = b""
            if not chunk:
                break
            seen += chunk
    return seen


def drain(fd):
    seen = b""
    try:
        while True:
            chunk = os.read(fd, 1024)
            if not chunk:
                return seen
            seen += chunk
    except OSError:  # the terminal's other end has closed
        return seen


def on_terminal(args, answers):
    """Runs the tool on a new pseudo-terminal, answering each prompt in turn;
    returns its exit status, all the terminal showed, and whether the echo
    was off at each prompt."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(args[0], args)
    seen, echo_off = b"", []
    for answer, prompt in answers:
        seen = read_until(fd, prompt, seen)
        echo_off.append(not termios.tcgetattr(fd)[3] & termios.ECHO)
        os.write(fd, answer + b"\n")
    seen += drain(fd)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status), seen, echo_off


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)
        with open(path("carrier.bmp"), "wb") as f:
            f.write(carrier(100, 100))
        with open(path("message"), "wb") as f:
            f.write(b"meet me at noon\n")
        secret = b"terminal secret"

        code, shown, echo_off = on_terminal(
            [tool, "hide", path("carrier.bmp"), path("message"), "-o", path("hidden.bmp"), "--passphrase"],
            [(secret, b"Passphrase: "), (secret, b"Passphrase again: ")])
        if code != 0:
            failures.append(f"hide --passphrase on a terminal: exit {code}, terminal showed {shown!r}")
        if echo_off != [True, True]:
            failures.append(f"echo off at the prompts: {echo_off}")
        if secret in shown:
            failures.append(f"the passphrase appeared on the terminal: {shown!r}")

        with open(path("passphrase"), "wb") as f:
            f.write(secret + b"\n")
        subprocess.run([tool, "reveal", path("hidden.bmp"), "-o", path("revealed"), "--passphrase-file",
                        path("passphrase")])
        if not os.path.exists(path("revealed")) or open(path("revealed"), "rb").read() != b"meet me at noon\n":
            failures.append("the passphrase typed on the terminal does not decrypt the message")

        code, shown, echo_off = on_terminal(
            [tool, "hide", path("carrier.bmp"), path("message"), "-o", path("other.bmp"), "--passphrase"],
            [(b"one", b"Passphrase: "), (b"two", b"Passphrase again: ")])
        if code != 1 or b"The passphrases do not match" not in shown or os.path.exists(path("other.bmp")):
            failures.append(f"a mismatch: exit {code}, terminal showed {shown!r}")

    # The echo is back on once the tool has asked: a terminal left silent would hide the user's next command.
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(tool, [tool, "decrypt", "/nonexistent/velmic.vlmc", "-o", "/nonexistent/out"])
    read_until(fd, b"Passphrase: ", b"")
    os.write(fd, b"x\n")
    read_until(fd, b"Can't open file", b"")
    echo_on = termios.tcgetattr(fd)[3] & termios.ECHO
    drain(fd)
    os.waitpid(pid, 0)
    os.close(fd)
    if not echo_on:
        failures.append("the echo stayed off after the tool asked")

    # Ctrl-C at the prompt: the tool stops cleanly, with the echo back on.
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(tool, [tool, "encrypt", "/nonexistent/velmic", "-o", "/nonexistent/out"])
    read_until(fd, b"Passphrase: ", b"")
    os.kill(pid, signal.SIGINT)
    shown = read_until(fd, b"Cancelled", b"")
    echo_on = termios.tcgetattr(fd)[3] & termios.ECHO
    drain(fd)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    if os.waitstatus_to_exitcode(status) != 1 or not echo_on:
        failures.append(f"Ctrl-C at the prompt: exit {os.waitstatus_to_exitcode(status)}, echo on {bool(echo_on)}, "
                        f"terminal showed {shown!r}")

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
