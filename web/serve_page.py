#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 with the headers it needs.

The page needs no server of its own: any static host serves it, given
these headers (docs/web.md lists them). This one is for trying the page on
this machine and for its tests: every file with its type, the page's
Content-Security-Policy, revalidation on every load (so a new build shows
at once, and the service worker's own fetches cost only a 304), and gzip
where the browser takes it.

    serve_page.py FOLDER [--port PORT] [--log FILE] [--while-stdin-open]

prints the address, "http://127.0.0.1:PORT/", as its first line, then
serves until it is stopped; PORT 0 takes a free one. With --log, each
answer is added to FILE as a line "METHOD PATH STATUS BYTES", the bytes
being all that was sent for it, headers included. With --while-stdin-open
it ends when its standard input does, as when the program that started it
ends in any way.
"""
import argparse
import gzip
import hashlib
import http.server
import os
import sys
import threading

# What the page may load: its own files, its WebAssembly compiled, and
# nothing from any other origin; the page states the same in index.html,
# where no page may say who may frame it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "content_security_policy.txt")) as policy:
    CONTENT_SECURITY_POLICY = policy.read().strip() + "; frame-ancestors 'none'"

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
    ".md": "text/plain; charset=utf-8",
}


def make_handler(folder, log):
    class PageHandler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        sent = 0

        def send_response(self, code, message=None):
            self.status = code
            super().send_response(code, message)

        def end_headers(self):
            self.sent += sum(len(line) for line in self._headers_buffer) + 2
            super().end_headers()

        def handle_one_request(self):
            self.sent = 0
            self.status = None
            super().handle_one_request()
            if log and self.status is not None:
                with open(log, "a") as file:
                    file.write("%s %s %d %d\n" % (self.command, self.path, self.status, self.sent))

        def do_GET(self):
            self.answer(with_body=True)

        def do_HEAD(self):
            self.answer(with_body=False)

        def answer(self, with_body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path.endswith("/"):
                path += "index.html"
            name = os.path.normpath(os.path.join(folder, path.lstrip("/")))
            extension = os.path.splitext(name)[1]
            if os.path.commonpath([folder, name]) != folder or not os.path.isfile(name) or extension not in TYPES:
                return self.send_error(404)
            with open(name, "rb") as file:
                body = file.read()
            tag = '"%s"' % hashlib.sha256(body).hexdigest()[:32]
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_common_headers(tag)
                self.send_header("Content-Length", "0")
                return self.end_headers()
            zipped = "gzip" in self.headers.get("Accept-Encoding", "")
            if zipped:
                body = gzip.compress(body, 9, mtime=0)
            self.send_response(200)
            self.send_common_headers(tag)
            self.send_header("Content-Type", TYPES[extension])
            if zipped:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if with_body:
                self.wfile.write(body)
                self.sent += len(body)

        def send_common_headers(self, tag):
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Security-Policy", CONTENT_SECURITY_POLICY)
            self.send_header("X-Content-Type-Options", "nosniff")
            self.send_header("Referrer-Policy", "no-referrer")
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")

        def log_message(self, format, *args):
            pass

    return PageHandler


def main():
    parser = argparse.ArgumentParser(description="Serves the page's folder on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--log")
    parser.add_argument("--while-stdin-open", action="store_true")
    arguments = parser.parse_args()
    folder = os.path.realpath(arguments.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), make_handler(folder, arguments.log))
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    if arguments.while_stdin_open:
        threading.Thread(target=lambda: (sys.stdin.read(), server.shutdown()), daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
