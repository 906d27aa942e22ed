#!/usr/bin/env python3
"""Serves the browser build's folder on this machine only, for trying the page out.

The page needs nothing special from its server: the .wasm must come as application/wasm so
that the browser compiles it while it arrives, and nothing is kept in the browser's cache, so
that a rebuilt page is the page shown.

Only the site's own files are served, to this machine only: the server listens on 127.0.0.1,
answers only requests addressed to it by that name (or localhost), so that a web page cannot
reach it through a name of its own that resolves here; it never follows a link out of the
folder, nor climbs out of it with `..`; it lists no folder; and it closes a connection idle
for longer than a few seconds, holding at most a bounded number at once.

Usage: serve.py [--port PORT] [--directory FOLDER]     (8080 and build-web by default)
"""

import argparse
import functools
import http
import http.server
import os
import sys
import threading

# A connection that sends nothing for this long is closed, so that idle ones never pile up.
IDLE_SECONDS = 10
# The connections served at once; one more is closed at once. A browser opens about six.
MOST_CONNECTIONS = 64
# Connections the system queues before they are accepted.
BACKLOG = 128


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def setup(self):
        self.timeout = self.server.idle_seconds
        super().setup()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        if self.server.quiet:
            return
        super().log_message(format, *args)

    def addressed_here(self):
        host = self.headers.get("Host")
        if host is None:
            return True
        port = self.server.server_address[1]
        return host.lower() in (f"127.0.0.1:{port}", f"localhost:{port}")

    def send_head(self):
        if not self.addressed_here():
            self.send_error(http.HTTPStatus.MISDIRECTED_REQUEST, "Not this server's name")
            return None
        # A zero byte can name no file, and the system refuses it in any path.
        if "\0" in self.path or "%00" in self.path:
            self.send_error(http.HTTPStatus.BAD_REQUEST, "Zero byte in the path")
            return None
        path = self.translate_path(self.path)
        # What is served is what the path reaches with every link followed, a folder's
        # index.html included: it must lie inside the site.
        served = os.path.join(path, "index.html") if os.path.isdir(path) else path
        if not self.inside_site(served) or (path != served and not os.path.isfile(served)):
            self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
            return None
        return super().send_head()

    def inside_site(self, path):
        site = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        return real == site or real.startswith(site + os.sep)

    def list_directory(self, path):
        self.send_error(http.HTTPStatus.NOT_FOUND, "File not found")
        return None


class PageServer(http.server.ThreadingHTTPServer):
    request_queue_size = BACKLOG
    daemon_threads = True

    def __init__(self, address, handler, idle_seconds=IDLE_SECONDS):
        self.idle_seconds = idle_seconds
        self.quiet = False
        self.slots = threading.BoundedSemaphore(MOST_CONNECTIONS)
        super().__init__(address, handler)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080, help="0 takes any free port")
    parser.add_argument("--directory", default="build-web")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("--idle-seconds", type=float, default=IDLE_SECONDS,
                        help="how long an idle connection stays open")
    options = parser.parse_args(arguments)
    handler = functools.partial(PageHandler, directory=options.directory)
    with PageServer(("127.0.0.1", options.port), handler, options.idle_seconds) as server:
        server.quiet = options.quiet
        # The port is told on its own line, so that a script that asked for any port can
        # read which one it got.
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
