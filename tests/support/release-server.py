#!/usr/bin/env python3
"""Stands in for a release server in the tests: serves the files of one folder over HTTP.

    release-server.py FOLDER

Listens on 127.0.0.1 on a free port, prints the port on its first line, and ends when its
standard input is closed. A request is answered with the file of FOLDER named by the last segment
of its path, whatever comes before; the first segment may ask for trouble with the rest of the
path:

    /redirect/N/REST  a redirect to /redirect/N-1/REST, and /redirect/0/REST to /REST
    /stall/REST       the headers and half the body, then nothing more, for ever
    /cut/REST         a Content-Length of the whole file, half the body, then the connection closed
    /missing/REST     404

A name that is not a file of FOLDER is 404 too. A plain request may ask for a part of the file
with a Range header of bytes (`bytes=A-B` or `bytes=A-`), answered with 206 as media servers do,
so that a player can seek. /count/sent answers with the number of body bytes sent so far (itself
not counted), which shows how much of a file a client read.
"""

import http.server
import os
import re
import sys
import threading

SENT = 0
SENT_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        segments = [s for s in self.path.split("?")[0].split("/") if s]
        trouble = segments[0] if segments else ""
        if trouble == "redirect" and len(segments) > 2:
            left = int(segments[1])
            rest = "/".join(segments[2:])
            self.send_response(302)
            self.send_header("Location", f"/redirect/{left - 1}/{rest}" if left > 0 else f"/{rest}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if segments == ["count", "sent"]:
            with SENT_LOCK:
                body = str(SENT).encode()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        name = segments[-1] if segments else ""
        path = os.path.join(FOLDER, name)
        if trouble == "missing" or not name or name.startswith(".") or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as file:
            body = file.read()
        wanted = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range", "").strip())
        if trouble not in ("stall", "cut") and wanted:
            first = int(wanted.group(1))
            last = min(int(wanted.group(2) or len(body) - 1), len(body) - 1)
            if first >= len(body):
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{len(body)}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(206)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Accept-Ranges", "bytes")
            self.send_header("Content-Range", f"bytes {first}-{last}/{len(body)}")
            self.send_header("Content-Length", str(last - first + 1))
            self.end_headers()
            self.send_body(body[first : last + 1])
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        if trouble not in ("stall", "cut"):
            self.send_header("Accept-Ranges", "bytes")
            self.end_headers()
            self.send_body(body)
            return
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        if trouble == "stall":
            threading.Event().wait()
        self.close_connection = True

    def send_body(self, body):
        """Writes in pieces and counts what went out: a client that hangs up after the part it
        wanted (as a player that seeks does) is counted for what it took."""
        global SENT
        for start in range(0, len(body), 16384):
            piece = body[start : start + 16384]
            self.wfile.write(piece)
            with SENT_LOCK:
                SENT += len(piece)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that hangs up (a cancel, a stall given up) is part of the tests.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


FOLDER = os.path.abspath(sys.argv[1])
server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
# Until the test closes standard input, or dies, which closes it too: no server outlives its test.
sys.stdin.read()
