"""Serves a directory of built web files over HTTP for the browser tests, with the types browsers
insist on (WebAssembly streams in only as application/wasm)."""

import functools
import http.server
import os
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly as it streams in only when it comes with its own type.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def do_GET(self):
        # A page without an icon would log a 404 for it in every test.
        if self.path.split("?")[0] == "/favicon.ico" and not os.path.exists(self.translate_path(self.path)):
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def end_headers(self):
        # Every reload fetches the files afresh: a test that rebuilds must not see old ones.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the test output is for failures
        pass


class StaticServer:
    """Serves `directory` over HTTP on a free port of 127.0.0.1, in a thread, while it lives."""

    def __init__(self, directory, host="127.0.0.1", port=0):
        handler = functools.partial(_Handler, directory=os.fspath(directory))
        self._server = http.server.ThreadingHTTPServer((host, port), handler)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def port(self):
        return self._server.server_address[1]

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path.lstrip('/')}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
