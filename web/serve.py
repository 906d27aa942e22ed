#!/usr/bin/env python3
"""Serves the browser build's folder on this machine only, for trying the page out.

The page needs nothing special from its server: the .wasm must come as application/wasm so
that the browser compiles it while it arrives, and nothing is kept in the browser's cache, so
that a rebuilt page is the page shown.

Usage: serve.py [--port PORT] [--directory FOLDER]     (8080 and build-web by default)
"""

import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        if self.server.quiet:
            return
        super().log_message(format, *args)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080, help="0 takes any free port")
    parser.add_argument("--directory", default="build-web")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    options = parser.parse_args(arguments)
    handler = functools.partial(PageHandler, directory=options.directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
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
