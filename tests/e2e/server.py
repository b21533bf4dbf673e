"""A database of its own on the test's PostgreSQL server, for a scenario that
starts the program on a server.

VESTARA_TEST_PG names the server: a libpq URI of its superuser on a Unix
socket (the test command starts a throwaway cluster and exports it). The
database is made by the program's own schema tool; a login role of its own,
in the group the tool grants the program's rights to, logs in with a
password. Both go again when the scenario ends.
"""
import os
import subprocess
import urllib.parse
import uuid

from scenario import Skipped

GROUP_ROLE = "vestara_korisnik"  # the schema tool's group role


class ServerDatabase:
    def __init__(self, run, password):
        self.admin = os.environ.get("VESTARA_TEST_PG", "")
        if not self.admin:
            raise Skipped("VESTARA_TEST_PG is not set (scripts/test.sh starts a test server and sets it)")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.admin).query)
        self.socket = query.get("host", [""])[0]
        if not self.socket.startswith("/"):
            raise Skipped(f"VESTARA_TEST_PG names no socket folder: {self.admin}")
        self.name = self.role = "e2e_" + uuid.uuid4().hex[:12]
        self.password = password
        made = subprocess.run([os.path.join(run.build_dir, "vestara-initdb"), self._admin_uri(self.name)],
                              capture_output=True, text=True)
        if made.returncode != 0:
            raise AssertionError(f"vestara-initdb failed: {made.stderr or made.stdout}")
        run.cleanups.append(self.drop)
        self._admin(f"CREATE ROLE {self.role} LOGIN PASSWORD '{password}' IN ROLE {GROUP_ROLE}")

    def setting(self):
        """PUTANJA_BAZE as "Opcije" stores a server on a socket: no password."""
        return f"postgresql://{self.role}@/{self.name}?host={urllib.parse.quote(self.socket, safe='/')}"

    def _admin_uri(self, database):
        parts = urllib.parse.urlsplit(self.admin)
        return f"{parts.scheme}://{parts.netloc}/{database}" + (f"?{parts.query}" if parts.query else "")

    def _admin(self, sql):
        subprocess.run(["psql", self._admin_uri("postgres"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-c", sql],
                       check=True, capture_output=True, text=True)

    def drop(self):
        self._admin(f"DROP DATABASE IF EXISTS {self.name} WITH (FORCE)")
        self._admin(f"DROP ROLE IF EXISTS {self.role}")
