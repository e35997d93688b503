#!/usr/bin/env python3
"""velmic-cli asks for a passphrase on its controlling terminal with the
echo off, twice before it encrypts, and turns the echo back on however the
question ends: answered, Ctrl-C, Ctrl-\\, or stopped with Ctrl-Z (and off
again once continued); the typed passphrase never appears on the terminal.
A stop while the key is derived, at the highest count a container may
have, ends the tool within a second; and a tool that holds a passphrase
cannot be read by other processes of its user.

Usage: terminal_passphrase.py VELMIC_CLI"""

import fcntl
import os
import pty
import select
import signal
import struct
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


def echoing(fd):
    return bool(termios.tcgetattr(fd)[3] & termios.ECHO)


def wait_for(condition, what, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"waited for {what}")
        time.sleep(0.01)


def stopped(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "T"


def under_a_shell(args):
    """Runs the tool in a process group of its own in the foreground of a new
    terminal, with a parent of the same session, as a shell runs a job (a
    job with no such parent is not stopped by Ctrl-Z). Returns the master
    end of the terminal, the tool's process and the parent's."""
    master, slave = os.openpty()
    report, told = os.pipe()
    parent = os.fork()
    if parent == 0:
        os.close(master)
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        child = os.fork()
        if child == 0:
            os.setpgid(0, 0)
            signal.signal(signal.SIGTTOU, signal.SIG_IGN)
            os.tcsetpgrp(slave, os.getpgrp())
            signal.signal(signal.SIGTTOU, signal.SIG_DFL)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            os.execv(args[0], args)
        os.write(told, struct.pack("i", child))
        while True:
            _, status = os.waitpid(child, 0)
            if os.WIFEXITED(status) or os.WIFSIGNALED(status):
                os._exit(os.waitstatus_to_exitcode(status) & 0xFF)
    os.close(slave)
    os.close(told)
    (child,) = struct.unpack("i", os.read(report, 4))
    os.close(report)
    return master, child, parent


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
        os.chmod(path("passphrase"), 0o600)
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

    # Ctrl-C and Ctrl-\\ at the prompt: the tool stops cleanly, with the echo
    # back on (Ctrl-\\ would otherwise end it with a core dump and the echo off).
    for key, signal_number in (("Ctrl-C", signal.SIGINT), ("Ctrl-\\", signal.SIGQUIT)):
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(tool, [tool, "encrypt", "/nonexistent/velmic", "-o", "/nonexistent/out"])
        read_until(fd, b"Passphrase: ", b"")
        os.kill(pid, signal_number)
        shown = read_until(fd, b"Cancelled", b"")
        on = echoing(fd)
        drain(fd)
        _, status = os.waitpid(pid, 0)
        os.close(fd)
        if os.waitstatus_to_exitcode(status) != 1 or not on:
            failures.append(f"{key} at the prompt: exit {os.waitstatus_to_exitcode(status)}, echo on {on}, "
                            f"terminal showed {shown!r}")

    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)
        with open(path("message"), "wb") as f:
            f.write(b"stopped and continued\n")

        # Ctrl-Z at the prompt: the echo is on while the tool is stopped, off
        # again once it is continued, with the question shown again.
        fd, child, parent = under_a_shell([tool, "encrypt", path("message"), "-o", path("message.vlmc")])
        seen = read_until(fd, b"Passphrase: ", b"")
        os.write(fd, b"\x1a")  # Ctrl-Z, which the terminal turns into SIGTSTP for the foreground
        wait_for(lambda: stopped(child), "the tool to stop at Ctrl-Z")
        on_while_stopped = echoing(fd)
        os.kill(child, signal.SIGCONT)
        wait_for(lambda: not echoing(fd), "the echo to go off again")
        seen = read_until(fd, b"\nPassphrase: ", seen)
        os.write(fd, b"typed after a stop\n")
        seen = read_until(fd, b"Passphrase again: ", seen)
        os.write(fd, b"typed after a stop\n")
        seen += drain(fd)
        _, status = os.waitpid(parent, 0)
        os.close(fd)
        if not on_while_stopped or os.waitstatus_to_exitcode(status) != 0 or not os.path.exists(path("message.vlmc")):
            failures.append(f"Ctrl-Z at the prompt: echo on while stopped {on_while_stopped}, exit "
                            f"{os.waitstatus_to_exitcode(status)}, terminal showed {seen!r}")
        if b"typed after a stop" in seen:
            failures.append(f"the passphrase typed after a stop appeared on the terminal: {seen!r}")

        # A stop while the key is derived at 10,000,000 iterations, several
        # seconds of work: heard within a second, with nothing left behind.
        # Any header and tag will do; the tool finds them wrong only once it has the key.
        with open(path("slow.vlmc"), "wb") as f:
            f.write(b"VLMCENC2" + struct.pack("<I", 10000000) + os.urandom(16 + 100))
        before = sorted(os.listdir(folder))
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(tool, [tool, "decrypt", path("slow.vlmc"), "-o", path("slow.out"), "--passphrase"])
        read_until(fd, b"Passphrase: ", b"")
        os.write(fd, b"x\n")
        time.sleep(0.5)  # well into the derivation
        os.kill(pid, signal.SIGINT)
        asked = time.monotonic()
        shown = read_until(fd, b"Cancelled", b"")
        on = echoing(fd)
        _, status = os.waitpid(pid, 0)
        took = time.monotonic() - asked
        drain(fd)
        os.close(fd)
        if took > 1 or os.waitstatus_to_exitcode(status) != 1 or not on or sorted(os.listdir(folder)) != before:
            failures.append(f"Ctrl-C while the key is derived: {took:.2f} s, exit {os.waitstatus_to_exitcode(status)}, "
                            f"echo on {on}, folder {sorted(os.listdir(folder))}, terminal showed {shown!r}")

    # Asking for a passphrase, the tool makes itself undumpable: its /proc
    # files then belong to root, not to its user, so that no other process of
    # the user can read its memory. Only root can run it as another user.
    if os.geteuid() == 0:
        pid, fd = pty.fork()
        if pid == 0:
            os.execv("/usr/bin/setpriv", ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", tool,
                                          "decrypt", "/nonexistent/velmic.vlmc", "-o", "/nonexistent/out"])
        read_until(fd, b"Passphrase: ", b"")
        owner = os.stat(f"/proc/{pid}/mem").st_uid
        os.write(fd, b"x\n")
        drain(fd)
        os.waitpid(pid, 0)
        os.close(fd)
        if owner != 0:
            failures.append(f"the tool's memory belongs to uid {owner} while it holds a passphrase, not to root")

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
