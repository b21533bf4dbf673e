#!/usr/bin/env python3
"""Runs the end-to-end scenarios of one group on a desktop session of their own.

    run_e2e.py BUILD_DIR GROUP [SCENARIO...]

Each scenario gets a fresh office and a fresh run of the program; a scenario
that fails (a timeout, a wrong window, the program crashed or hung) prints
what went wrong, the accessibility tree, a screenshot's path and the program's
output. Exits non-zero when any scenario failed.
"""
import importlib
import os
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import desktop as desktop_mod  # noqa: E402
import office as office_mod  # noqa: E402
import program as program_mod  # noqa: E402
import ui  # noqa: E402
from scenario import Skipped, registry  # noqa: E402


class Run:
    """What a scenario works with: the session, its office and the program."""

    def __init__(self, desktop, build_dir, artifacts, name):
        self.desktop = desktop
        self.build_dir = build_dir
        self.artifacts = artifacts
        self.name = name
        self.root = tempfile.mkdtemp(prefix=f"{name}-", dir=desktop.tmp)
        self.office = office_mod.Office(build_dir, self.root)
        self.program = None
        self.app = None
        self.shots = []
        self.cleanups = []  # run at the end, however the scenario ends

    def fake_desktop_opener(self, programs=None):
        """Puts stand-ins for the desktop's opener on the program's PATH:
        `xdg-open` writes what it was asked to open into a file (see
        opened()), `xdg-mime` names a default program only for the MIME
        types in `programs`. Returns the environment to start with."""
        folder = os.path.join(self.root, "bin")
        os.makedirs(folder, exist_ok=True)
        self.opened_log = os.path.join(self.root, "opened.txt")
        with open(os.path.join(folder, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\necho "$1" >> "{self.opened_log}"\n')
        cases = "".join(f'  {mime}) echo {program} ;;\n' for mime, program in (programs or {}).items())
        with open(os.path.join(folder, "xdg-mime"), "w") as f:
            f.write(f'#!/bin/sh\ncase "$3" in\n{cases}  *) ;;\nesac\n')
        for name in ("xdg-open", "xdg-mime"):
            os.chmod(os.path.join(folder, name), 0o755)
        return {"PATH": folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")}

    def opened(self):
        try:
            with open(self.opened_log, encoding="utf-8") as f:
                return [urllib.parse.unquote(line.rstrip("\n").removeprefix("file://")) for line in f]
        except OSError:
            return []

    def start(self, fill=True, settings=None, env=None, **fill_args):
        """Fills the office (unless told not to), writes the settings and starts
        the program; returns the program as the accessibility bus shows it."""
        self.ids = self.office.fill(**fill_args) if fill else {}
        self.office.write_settings(self.desktop.env["XDG_CONFIG_HOME"], **(settings or {}))
        self.program = program_mod.Program(self.desktop, self.office, self.build_dir, env)
        self.app = self.program.start()
        return self.app

    def screenshot(self, label):
        path = os.path.join(self.artifacts, f"{self.name}-{label}.png")
        ui.screenshot(self.desktop.env, path)
        self.shots.append(path)
        return path

    def start_again(self, timeout=30):
        """Starts the program once more on the same office and settings, as
        the next start does; the run before must have ended."""
        if self.program is not None and self.program.process.poll() is None:
            raise ui.UiError("the program is still running")
        self.program = program_mod.Program(self.desktop, self.office, self.build_dir, self.program.env)
        self.app = self.program.start(timeout)
        return self.app

    def settings(self):
        """The settings file as the program left it: {key: value}."""
        path = os.path.join(self.desktop.env["XDG_CONFIG_HOME"], "Kalvora", "Vestara 1.0.conf")
        with open(path, encoding="utf-8") as f:
            return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)

    def finish(self):
        try:
            if self.program is not None:
                self.program.stop()
        finally:
            for cleanup in reversed(self.cleanups):
                cleanup()
            self.cleanups = []


def run_group(build_dir, group, only, size=None):
    module = importlib.import_module(f"scenarios_{group}")
    scenarios = [s for s in registry if s.module == module.__name__ and (not only or s.name in only)]
    sizes = sorted({s.size for s in scenarios})
    if size is None and len(sizes) > 1:
        # The accessibility library keeps its first bus for the life of the
        # process: each screen size runs in a process of its own.
        failed = []
        for w, h in sizes:
            code = subprocess.call([sys.executable, __file__, build_dir, group, f"--size={w}x{h}", *only])
            if code != 0:
                failed.append(f"{group} at {w}x{h}")
        return failed
    if size is not None:
        scenarios = [s for s in scenarios if s.size == size]
    artifacts = os.path.join(build_dir, "e2e-artifacts")
    os.makedirs(artifacts, exist_ok=True)
    failed = []
    by_size = {}
    for s in scenarios:
        by_size.setdefault(s.size, []).append(s)
    for size, batch in by_size.items():
        session = desktop_mod.Desktop(*size).start()
        try:
            for s in batch:
                started = time.monotonic()
                run = Run(session, build_dir, artifacts, s.name)
                try:
                    s.function(run)
                    run.finish()
                    print(f"PASS {s.name} ({time.monotonic() - started:.1f} s)", flush=True)
                except Skipped as reason:
                    run.finish()
                    print(f"SKIP {s.name}: {reason}", flush=True)
                except BaseException as error:  # noqa: BLE001 - every failure is reported, then the next runs
                    failed.append(s.name)
                    print(f"FAIL {s.name} ({time.monotonic() - started:.1f} s): {error}", flush=True)
                    traceback.print_exc(file=sys.stdout)
                    if run.app is not None and run.program.process.poll() is None:
                        try:
                            print("--- windows as a screen reader sees them ---")
                            print(run.app.outline())
                        except Exception:  # noqa: BLE001
                            pass
                        print("--- screenshot:", run.screenshot("failure"))
                    try:
                        run.finish()
                    except Exception as stop_error:  # noqa: BLE001
                        print(f"--- {stop_error}")
                    if run.program is not None:
                        print(f"--- program output (exit code {run.program.process.returncode}) ---")
                        print(run.program.output() or "(none)")
                    if isinstance(error, KeyboardInterrupt):
                        raise
        finally:
            session.stop()
    return failed


def main(argv):
    # The scenarios and the program read the clock in the same zone.
    os.environ.setdefault("TZ", "Europe/Belgrade")
    time.tzset()
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, group = os.path.abspath(argv[1]), argv[2]
    size = None
    only = set()
    for arg in argv[3:]:
        if arg.startswith("--size="):
            size = tuple(int(n) for n in arg.removeprefix("--size=").split("x"))
        else:
            only.add(arg)
    failed = run_group(build_dir, group, only, size)
    if failed:
        print(f"{len(failed)} scenario(s) failed: {', '.join(failed)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
