#!/usr/bin/python3
"""The page's server: it serves the site's own files and nothing else. A link out of the site,
a folder without index.html, a zero byte in the path, a request addressed to another name and
every `..` form are refused, and the server goes on answering; an idle connection is closed,
and the system may queue many connections at once.

Usage: serve_test.py SOURCE
"""

import http.client
import os
import socket
import subprocess
import sys
import tempfile

# The longest any answer may take: only a server that never answers gets there.
PATIENCE_SECONDS = 30


def main(source):
    failures = []
    with tempfile.TemporaryDirectory(prefix="morv-serve-") as work:
        site = os.path.join(work, "site")
        os.makedirs(os.path.join(site, "folder"))
        os.makedirs(os.path.join(site, "page"))
        with open(os.path.join(site, "index.html"), "w") as page:
            page.write("<p>MORV</p>")
        with open(os.path.join(site, "page", "index.html"), "w") as page:
            page.write("<p>page</p>")
        with open(os.path.join(work, "secret.txt"), "w") as secret:
            secret.write("not the site's")
        os.symlink(os.path.join(work, "secret.txt"), os.path.join(site, "out.txt"))
        os.symlink(work, os.path.join(site, "outside"))
        os.symlink("index.html", os.path.join(site, "inside.html"))
        server = subprocess.Popen(
            [sys.executable, os.path.join(source, "web", "serve.py"), "--port", "0",
             "--directory", site, "--quiet", "--idle-seconds", "1"],
            stdout=subprocess.PIPE, text=True)
        try:
            url = server.stdout.readline().strip()
            port = int(url.rsplit(":", 1)[1].strip("/"))

            def get(path, host=None):
                connection = http.client.HTTPConnection("127.0.0.1", port,
                                                        timeout=PATIENCE_SECONDS)
                headers = {} if host is None else {"Host": host}
                connection.putrequest("GET", path, skip_host=host is not None)
                for key, value in headers.items():
                    connection.putheader(key, value)
                connection.endheaders()
                response = connection.getresponse()
                body = response.read()
                connection.close()
                return response.status, body

            cases = [
                ("the page", "/", None, 200, b"<p>MORV</p>"),
                ("a folder's page", "/page/", None, 200, b"<p>page</p>"),
                ("a link inside the site", "/inside.html", None, 200, b"<p>MORV</p>"),
                ("by the name localhost", "/", f"localhost:{port}", 200, b"<p>MORV</p>"),
                ("a link out of the site", "/out.txt", None, 404, None),
                ("a file through a folder link out", "/outside/secret.txt", None, 404, None),
                ("a folder without index.html", "/folder/", None, 404, None),
                ("a folder link out", "/outside/", None, 404, None),
                ("a zero byte", "/index.html%00.txt", None, 400, None),
                ("another name", "/", "attacker.example", 421, None),
                ("another name at the port", "/", f"attacker.example:{port}", 421, None),
                ("dot dot", "/../secret.txt", None, 404, None),
                ("dot dot encoded", "/%2e%2e/secret.txt", None, 404, None),
                ("dot dot in a folder", "/folder/../../secret.txt", None, 404, None),
            ]
            for what, path, host, status, body in cases:
                got_status, got_body = get(path, host)
                if got_status != status or (body is not None and got_body != body):
                    failures.append(f"{what}: {got_status} {got_body[:40]!r}, not {status}")
                if b"not the site's" in got_body:
                    failures.append(f"{what}: the outside file came back")
            # An idle connection is closed by the server: the read ends with no bytes.
            with socket.create_connection(("127.0.0.1", port), timeout=PATIENCE_SECONDS) as idle:
                try:
                    if idle.recv(1) != b"":
                        failures.append("an idle connection got bytes")
                except socket.timeout:
                    failures.append("an idle connection was never closed")
            # After all of that, the server still answers.
            if get("/")[0] != 200:
                failures.append("the server no longer answers")
        finally:
            server.terminate()
            server.wait()
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.join(source, "web"))
    import serve  # pylint: disable=import-outside-toplevel
    if serve.PageServer.request_queue_size < 128:
        failures.append(f"a backlog of {serve.PageServer.request_queue_size}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
