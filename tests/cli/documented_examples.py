#!/usr/bin/env python3
"""The examples the README, the pages in docs/, the manual page and the
Windows README.txt give for velmic-cli work as a user pastes them: each
document's commands run in order in one fresh folder holding the files they
name (photo.bmp, a 1024 x 768 picture, and notes.pdf, a PDF of 48213
bytes), each must succeed, and what an example shows after a command is
exactly what that command prints. A passphrase asked for is typed on a
terminal, and ~/.velmic-passphrase holds the same one.

Usage: documented_examples.py VELMIC_CLI SOURCE_FOLDER"""

import fcntl
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
from bmp_carrier import carrier  # noqa: E402

PASSPHRASE = b"a passphrase typed in the examples"
PROMPTS = (b"Passphrase: ", b"Passphrase again: ")


def markdown_examples(text, prompted=True):
    """The commands of a document's indented blocks, each with the lines
    shown after it: "$ COMMAND" lines, or, where prompted is False, every
    indented line starting with the tool's name."""
    commands, shown, indent = [], None, 0  # shown: where the current block's output goes
    for line in text.splitlines():
        if not line.startswith("    "):
            if line.strip():
                shown = None
            continue
        command = line.lstrip()
        if prompted and command.startswith("$ velmic-cli"):
            commands.append((command[2:], []))
            shown, indent = commands[-1][1], len(line) - len(command)
        elif not prompted and command.startswith("velmic-cli "):
            commands.append((command, []))
        elif command.startswith("$"):
            shown = None
        elif shown is not None and command:
            shown.append(line[indent:])
    return commands


def manual_page_examples(text):
    """The "$ COMMAND" lines of the page's no-fill blocks, roff's escapes
    undone and lines continued with a backslash joined."""
    commands, filled, pending = [], True, ""
    for line in text.splitlines():
        if line == ".nf":
            filled = False
        elif line == ".fi":
            filled = True
        elif not filled and not line.startswith("."):
            line = pending + line.replace("\\-", "-").replace("\\e", "\\")
            pending = ""
            if line.endswith("\\"):
                pending = line[:-1]
            elif line.startswith("$ "):
                commands.append((line[2:], []))
            elif commands:
                commands[-1][1].append(line)
    return commands


def run_on_terminal(command, folder, environment):
    """Runs command with bash in folder, its terminal a new pseudo-terminal
    that types the passphrase at each prompt; returns the exit status,
    standard output and standard error."""
    master, slave = pty.openpty()

    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(["bash", "-o", "pipefail", "-c", command], cwd=folder, env=environment,
                                   stdin=slave, stdout=out, stderr=err, preexec_fn=own_terminal)
        os.close(slave)
        shown, deadline = b"", time.monotonic() + 120
        while process.poll() is None and time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.2)
            if not ready:
                continue
            try:
                shown += os.read(master, 1024)
            except OSError:
                continue
            if shown.endswith(PROMPTS):
                os.write(master, PASSPHRASE + b"\n")
                shown = b""
        if process.poll() is None:
            process.kill()
        status = process.wait()
        os.close(master)
        out.seek(0)
        err.seek(0)
        return status, out.read().decode(errors="replace"), err.read().decode(errors="replace")


def check_document(name, commands, tool):
    failures = []
    if not commands:
        return [f"{name}: no example found"]
    work = tempfile.mkdtemp(prefix="velmic-examples-")
    try:
        home = os.path.join(work, "home")
        folder = os.path.join(work, "examples")
        os.makedirs(home)
        os.makedirs(folder)
        with open(os.path.join(home, ".velmic-passphrase"), "wb") as file:
            file.write(PASSPHRASE + b"\n")
        os.chmod(os.path.join(home, ".velmic-passphrase"), 0o600)
        with open(os.path.join(folder, "photo.bmp"), "wb") as file:
            file.write(carrier(1024, 768))
        with open(os.path.join(folder, "notes.pdf"), "wb") as file:
            file.write(b"%PDF-1.4\n" + os.urandom(48213 - 9))
        bin_folder = os.path.join(work, "bin")
        os.makedirs(bin_folder)
        os.symlink(tool, os.path.join(bin_folder, "velmic-cli"))
        environment = {"PATH": bin_folder + ":/usr/bin:/bin", "HOME": home, "LC_ALL": "C.UTF-8"}
        for command, shown in commands:
            status, out, err = run_on_terminal(command, folder, environment)
            # What the terminal shows: the prompts aside, standard output
            # and then the errors, which an example of a refusal shows.
            expected = [line for line in shown if line.encode() + b" " not in PROMPTS]
            refused = any(line.startswith("velmic-cli: ") for line in expected)
            if (status != 0) != refused:
                failures.append(f"{name}: `{command}` ends with status {status}: {err.strip()}")
            elif expected and (out + err).splitlines() != expected:
                failures.append(f"{name}: `{command}` prints\n{out}{err}instead of\n" + "\n".join(expected))
    finally:
        shutil.rmtree(work)
    return failures


def main():
    tool, source = os.path.abspath(sys.argv[1]), sys.argv[2]

    def read(path):
        with open(os.path.join(source, path), encoding="utf-8") as file:
            return file.read()

    documents = [
        ("README.md", markdown_examples(read("README.md"))),
        ("docs/command-line.md", markdown_examples(read("docs/command-line.md"))),
        ("docs/encryption.md", markdown_examples(read("docs/encryption.md"))),
        ("docs/man/velmic-cli.1.in", manual_page_examples(read("docs/man/velmic-cli.1.in"))),
        ("packaging/windows/README.txt.in", markdown_examples(read("packaging/windows/README.txt.in"), False)),
    ]
    failures = []
    for name, commands in documents:
        failures += check_document(name, commands, tool)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
