#!/usr/bin/env python3
"""The encrypted message checked against an independent implementation of
its documented layout (Python's cryptography, on OpenSSL): it decrypts what
velmic-cli writes, and velmic-cli decrypts what it writes, on its own and
hidden in a carrier.

Usage: container_interop.py VELMIC_CLI
Exits 77 (skipped) with the reason when the cryptography module is absent."""

import os
import struct
import subprocess
import sys
import tempfile

# The shared helpers beside this script, found from any working folder and
# compiled in memory only, so that a run leaves nothing in the source tree.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
from bmp_carrier import carrier  # noqa: E402

try:
    from cryptography.hazmat.primitives import hashes
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC
except ImportError as error:
    print(f"skipped: Python's cryptography module is missing ({error}); scripts/setup installs python3-cryptography")
    sys.exit(77)

SIGNATURE = b"VLMCENC2"
PASSPHRASE = "pässphrase with UTF-8".encode("utf-8")
CHUNK = 65536
TAG = 16
HEADER = 28
# Every size that meets a chunk's boundary, and one of several MiB.
SIZES = (0, 1, CHUNK - 1, CHUNK, CHUNK + 1, 3 * CHUNK, 5 * 1024 * 1024 + 3)


def key_for(passphrase, salt, iterations):
    return PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=iterations).derive(passphrase)


def nonce(index, final):
    return index.to_bytes(11, "big") + (b"\x01" if final else b"\x00")


def encrypt(plain, passphrase, iterations):
    salt = os.urandom(16)
    header = SIGNATURE + struct.pack("<I", iterations) + salt
    aead = AESGCM(key_for(passphrase, salt, iterations))
    # An empty file is one empty final chunk; otherwise the last chunk holds 1 to 65,536 bytes.
    chunks = [plain[at:at + CHUNK] for at in range(0, len(plain), CHUNK)] or [b""]
    # AESGCM gives the ciphertext with the 16-byte tag after it, as the layout has it.
    return header + b"".join(
        aead.encrypt(nonce(index, index == len(chunks) - 1), chunk, header) for index, chunk in enumerate(chunks))


def decrypt(container, passphrase):
    assert container[:8] == SIGNATURE, "no signature"
    (iterations,) = struct.unpack("<I", container[8:12])
    header, salt = container[:HEADER], container[12:HEADER]
    aead = AESGCM(key_for(passphrase, salt, iterations))
    body = container[HEADER:]
    sealed = [body[at:at + CHUNK + TAG] for at in range(0, len(body), CHUNK + TAG)]
    assert sealed and len(sealed[-1]) >= TAG, "cut short"
    assert len(sealed) == 1 or len(sealed[-1]) > TAG, "an empty final chunk after others"
    # AESGCM raises InvalidTag for a chunk that is not proved, or not where it was sealed.
    return b"".join(aead.decrypt(nonce(index, index == len(sealed) - 1), chunk, header)
                    for index, chunk in enumerate(sealed)), iterations


def main():
    tool = sys.argv[1]
    failures = []

    def run(*args):
        done = subprocess.run([tool, *args], capture_output=True)
        if done.returncode != 0:
            failures.append(f"velmic-cli {' '.join(args)}: exit {done.returncode}: {done.stderr.decode()}")
        return done.returncode == 0

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)

        def write(name, data):
            with open(path(name), "wb") as f:
                f.write(data)
            return path(name)

        def read(name):
            with open(path(name), "rb") as f:
                return f.read()

        os.chmod(write("passphrase", PASSPHRASE + b"\n"), 0o600)
        write("carrier.bmp", carrier(1200, 700))

        # What velmic-cli encrypts, Python decrypts, and what Python encrypts, velmic-cli decrypts.
        for size in SIZES:
            original = os.urandom(size)
            write(f"plain-{size}", original)
            if run("encrypt", path(f"plain-{size}"), "-o", path(f"tool-{size}.vlmc"), "--passphrase-file",
                   path("passphrase")):
                container = read(f"tool-{size}.vlmc")
                check(len(container) == HEADER + size + TAG * max(1, -(-size // CHUNK)),
                      f"velmic-cli's container of {size} bytes is {len(container)} bytes")
                decrypted, iterations = decrypt(container, PASSPHRASE)
                check(decrypted == original, f"Python's decryption of velmic-cli's {size} bytes differs")
                check(iterations == 600000, f"velmic-cli wrote {iterations} iterations, not 600000")
            write("python.vlmc", encrypt(original, PASSPHRASE, 100000))
            if run("decrypt", path("python.vlmc"), "-o", path(f"python-{size}"), "--passphrase-file",
                   path("passphrase")):
                check(read(f"python-{size}") == original, f"velmic-cli decrypt of Python's {size} bytes differs")

        # The same hidden in a carrier, both ways.
        plain = os.urandom(3 * CHUNK + 5)
        write("plain", plain)
        if run("hide", path("carrier.bmp"), path("plain"), "-o", path("hidden.bmp"), "--passphrase-file",
               path("passphrase")) and run("reveal", path("hidden.bmp"), "-o", path("hidden.vlmc")):
            check(decrypt(read("hidden.vlmc"), PASSPHRASE)[0] == plain,
                  "Python's decryption of what velmic-cli hide --passphrase hid differs from the original")
        write("python.vlmc", encrypt(plain, PASSPHRASE, 100000))
        if run("hide", path("carrier.bmp"), path("python.vlmc"), "-o", path("python.bmp")) and run(
                "reveal", path("python.bmp"), "-o", path("python-revealed"), "--passphrase-file", path("passphrase")):
            check(read("python-revealed") == plain, "velmic-cli reveal --passphrase of Python's container differs")

        # A container Python made with another passphrase is refused, and nothing is written.
        write("other.vlmc", encrypt(plain, b"another passphrase", 100000))
        done = subprocess.run([tool, "decrypt", path("other.vlmc"), "-o", path("other"), "--passphrase-file",
                               path("passphrase")], capture_output=True)
        check(done.returncode == 1 and b"Wrong passphrase" in done.stderr and not os.path.exists(path("other")),
              f"another passphrase: exit {done.returncode}, {done.stderr.decode()!r}")

    for failure in failures:
        print("FAILED:", failure)
    print("checked against Python's cryptography", cryptography_version())
    return 1 if failures else 0


def cryptography_version():
    import cryptography
    return cryptography.__version__


if __name__ == "__main__":
    sys.exit(main())
