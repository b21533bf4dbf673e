"""Runs the real program on the desktop session, its output kept in a file
that a failed scenario attaches."""
import os
import subprocess

import ui


class Program:
    def __init__(self, desktop, office, build_dir, extra_env=None):
        self.desktop = desktop
        self.office = office
        self.build_dir = build_dir
        self.log_path = os.path.join(desktop.tmp, f"program-{id(self)}.log")
        env = dict(desktop.env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.update(extra_env or {})
        self.env = env
        self.process = None
        self.app = None

    def start(self, timeout=30):
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([os.path.join(self.build_dir, "vestara")], env=self.env,
                                        stdout=self.log, stderr=subprocess.STDOUT, cwd=self.desktop.tmp)
        self.app = ui.App(self.process, timeout)
        return self.app

    def output(self):
        try:
            if not self.log.closed:
                self.log.flush()
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        """Ends the program; a hang shows as a timeout here."""
        if self.process is None or self.process.poll() is not None:
            return self.process.returncode if self.process else None
        self.process.terminate()
        try:
            return self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise ui.UiError("the program did not end within 10 s of SIGTERM")
        finally:
            self.log.close()
