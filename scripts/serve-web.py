#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a web build on 127.0.0.1, text and the wasm gzip-compressed:
    scripts/serve-web.py FOLDER [PORT [ADDRESS]]  (PORT 0: any free port; the address is printed)
ADDRESS another than loopback (0.0.0.0: every address of this machine) lets a phone on the
same network play, and every machine there fetch the folder's files: a warning says so.
Each file is compressed once and kept while it is unchanged. Every answer is logged to stderr
as "GET PATH STATUS BYTES", the bytes as sent."""
import email.utils
import gzip
import http.server
import io
import ipaddress
import os
import socket
import sys

TYPES = {
    ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
    ".wasm": "application/wasm", ".png": "image/png", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".txt": "text/plain",
    ".pkg": "application/octet-stream",
}
# Data.pkg holds pictures and sounds already packed; compressing it gains too little.
COMPRESSED = {".html", ".js", ".css", ".wasm", ".json", ".webmanifest", ".txt"}
packed = {}  # path -> (mtime_ns, size, gzip bytes)


def gzipped(path, stat):
    kept = packed.get(path)
    if kept and kept[0] == stat.st_mtime_ns and kept[1] == stat.st_size:
        return kept[2]
    with open(path, "rb") as f:
        body = gzip.compress(f.read(), compresslevel=9, mtime=0)
    packed[path] = (stat.st_mtime_ns, stat.st_size, body)
    return body


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The service worker checks every copy itself; the browser asks again each visit.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        # A folder is its index.html, sent compressed as it is by its own name (a folder's path
        # without its slash is redirected as usual).
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if ext not in COMPRESSED or not accepts or not os.path.isfile(path):
            return super().send_head()
        stat = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        try:
            body = gzipped(path, stat)
        except OSError as error:
            self.send_error(500, f"{path}: {error.strerror}")
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return io.BytesIO(body)

    def log_request(self, code="-", size="-"):
        pass  # logged in copyfile, once the bytes are known

    def copyfile(self, source, outputfile):
        start = source.tell()
        super().copyfile(source, outputfile)
        self.log_sent(source.tell() - start)

    def do_GET(self):
        self.sent_logged = False
        super().do_GET()
        if not self.sent_logged:
            self.log_sent(0)

    def log_sent(self, size):
        self.sent_logged = True
        sys.stderr.write(f"{self.command} {self.path} {self.status} {size}\n")
        sys.stderr.flush()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)


def reachable_address(address):
    """The address to type on another machine: for 0.0.0.0 the one this machine's route out has."""
    if address not in ("0.0.0.0", "::"):
        return f"[{address}]" if ":" in address else address
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        probe.connect(("192.0.2.1", 9))  # a documentation address: nothing is sent
        return probe.getsockname()[0]
    except OSError:
        return "THIS-MACHINE"
    finally:
        probe.close()


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit("usage: serve-web.py FOLDER [PORT [ADDRESS]]")
    folder = sys.argv[1]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"serve-web.py: {folder}: no index.html here (run make web)")
    try:
        port = int(sys.argv[2]) if len(sys.argv) >= 3 else 8000
    except ValueError:
        sys.exit(f"serve-web.py: {sys.argv[2]}: not a port number")
    address = sys.argv[3] if len(sys.argv) == 4 else "127.0.0.1"
    try:
        loopback = ipaddress.ip_address(address).is_loopback
    except ValueError:
        sys.exit(f"serve-web.py: {address}: not an IP address (127.0.0.1, 0.0.0.0, ...)")
    handler = lambda *args: Handler(*args, directory=folder)  # noqa: E731
    server_class = http.server.ThreadingHTTPServer
    if ":" in address:
        server_class = type("Server6", (server_class,), {"address_family": socket.AF_INET6})
    try:
        server = server_class((address, port), handler)
    except OSError as error:
        sys.exit(f"serve-web.py: {address}:{port}: {error.strerror}")
    if not loopback:
        sys.stderr.write(
            f"serve-web.py: warning: listening on {address}, not on this machine alone: anyone on "
            f"the network can fetch every file in {folder}/; stop it (Ctrl+C) once done\n")
    print(f"Korvane: http://{reachable_address(address)}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
