"""A desktop session for the end-to-end scenarios.

Starts a private X server (Xvfb) on a free display, a window manager (openbox),
a D-Bus session bus and the accessibility bus, and runs the program on it with
its own settings folder, program folder and scratch database.
"""
import os
import shutil
import subprocess
import tempfile
import time


class SessionError(RuntimeError):
    pass


def _free_display():
    """The lowest display number with neither a lock file nor a socket."""
    for number in range(90, 400):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise SessionError("no free X display number")


def _wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise SessionError(f"timed out waiting for {what}")


class Desktop:
    """Xvfb + openbox + D-Bus + AT-SPI, torn down in reverse order."""

    def __init__(self, width=1366, height=768):
        self.width, self.height = width, height
        self.processes = []
        self.env = None
        self.display = None

    def start(self):
        self.tmp = tempfile.mkdtemp(prefix="vestara-e2e-")
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER"):
            env.pop(name, None)
        home = os.path.join(self.tmp, "home")
        os.makedirs(home)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=os.path.join(self.tmp, "run"),
                   LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ=os.environ.get("TZ", "Europe/Belgrade"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        # Xvfb may lose a race for a number another run took a moment ago: try the next.
        for _ in range(10):
            self.display = _free_display()
            xvfb = subprocess.Popen(["Xvfb", f":{self.display}", "-screen", "0", f"{self.width}x{self.height}x24",
                                     "-nolisten", "tcp", "-ac", "+extension", "XTEST"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                _wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{self.display}") or xvfb.poll() is not None,
                          10, "Xvfb")
            except SessionError:
                xvfb.kill()
                raise
            if xvfb.poll() is None:
                break
        else:
            raise SessionError("Xvfb did not start")
        self.processes.append(xvfb)
        env["DISPLAY"] = f":{self.display}"
        self.env = env
        _wait_for(lambda: self.run(["xdpyinfo"], check=False).returncode == 0, 10, "the X server to answer")

        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            raise SessionError("the D-Bus session bus did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The accessibility bus, started now so the program's bridge finds it at once.
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(launcher)
        # The window manager; on a busy machine its first start may not take.
        for attempt in range(2):
            log = open(os.path.join(self.tmp, f"openbox-{attempt}.log"), "w")
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=log, stderr=subprocess.STDOUT)
            self.processes.append(wm)
            try:
                _wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                          self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout, 45,
                          "openbox")
                break
            except SessionError:
                wm.kill()
                with open(log.name) as f:
                    detail = f.read()
                if attempt == 1:
                    raise SessionError(f"openbox did not start: {detail}") from None
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        return self

    def run(self, argv, check=True):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=check)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)
