"""What the tests of the Windows build share: where the build and its laid-out folder are, one
wine prefix for the whole run, Windows paths, and running a Windows program under wine with a
deadline (in a virtual X server of its own when it shows windows).

Every test script imports this module; the paths come from the environment CTest gives them
(tests/windows/CMakeLists.txt)."""

import contextlib
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WINDOWS_UI_FONTS = ("MS Shell Dlg", "MS Shell Dlg 2", "Tahoma", "Segoe UI")


# What a test script found wrong so far; the script fails at its end when there is anything.
failures = []


def check(ok, what):
    """Records `what` as a failure unless `ok`; returns `ok`, so that a test can go on."""
    if not ok:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)
    return ok


def check_tools_listing(code, out, err, tools_dir):
    """Checks what `tessaro-clip.exe --tools` said of a tools folder in which every tool is in
    place and working: yt-dlp, ffmpeg, ffprobe, deno in that order, each at its Windows path in
    TOOLS_DIR. Returns the rows (name, state, path) for further checks."""
    check(code == 0 and err == "", f"--tools: exit {code}, error output {err!r}")
    rows = [line.split("\t") for line in out.splitlines()]
    check([row[0] for row in rows] == ["yt-dlp", "ffmpeg", "ffprobe", "deno"],
          f"--tools lists {out!r}")
    for row in rows:
        if not check(len(row) == 3, f"--tools row {row}"):
            continue
        name, state, path = row
        check(path == windows_path(os.path.join(tools_dir, name + ".exe")),
              f"--tools: {name} at {path!r}")
        check(state and not state.startswith(("missing", "not working")),
              f"--tools: {name} is {state!r}")
    return [row for row in rows if len(row) == 3]


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIP)


def build_dir():
    return os.environ["TESSARO_WINDOWS_BUILD"]


def source_dir():
    return os.environ["TESSARO_SOURCE_DIR"]


def stage_dir():
    """The installed layout (cmake --install build-windows --prefix build-windows/stage): bin\\
    with the executables, app.dll, Qt and the run-time DLLs, the plugins and QML modules."""
    return os.path.join(build_dir(), "stage")


def staged_bin():
    return os.path.join(stage_dir(), "bin")


def windows_tools_dir():
    """The real Windows ffmpeg.exe, ffprobe.exe and deno.exe (from the npm registry)."""
    return os.environ.get("TESSARO_WINDOWS_TOOLS", os.path.join(build_dir(), "windows-tools"))


def base_prefix():
    """The run's wine prefix, made once by the wine_prefix fixture (prepare_prefix)."""
    return os.path.join(build_dir(), "wine", "prefix")


_private_prefix = None


def prefix():
    """The prefix in use: a test's private copy (private_prefix) or the run's own."""
    return _private_prefix or base_prefix()


def windows_path(path):
    """The path as Windows programs under wine see it (drive Z: is the Linux root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def linux_path(path):
    """The Linux path of a path as Windows programs under wine see it (C: is the prefix's
    drive_c, Z: the Linux root)."""
    drive, rest = path[0].lower(), path[2:].replace("\\", "/").lstrip("/")
    if drive == "z":
        return "/" + rest
    return os.path.join(prefix(), f"drive_{drive}", rest)


def require_wine():
    if not shutil.which("wine"):
        skip("wine is not installed")


def environment(extra=None, display=None):
    """The environment for a Windows program: the run's prefix, wine quiet, no .NET or browser
    prompts. wine hands QT_* variables to Windows programs only as WINEQT_*."""
    env = dict(os.environ)
    for name in [n for n in env if n.startswith("QT_")]:
        del env[name]
    env.update({
        "WINEPREFIX": prefix(),
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        # Qt Quick draws through OpenGL on Mesa; Direct3D 11 fails in wine's shader compiler, and
        # the threaded render loop does not end under wine. (QSG_* variables pass as they are.)
        "QSG_RHI_BACKEND": "opengl",
        "QSG_RENDER_LOOP": "basic",
    })
    if display:
        env["DISPLAY"] = display
    for name, value in (extra or {}).items():
        if name.startswith("QT_"):
            name = "WINE" + name
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def prepare_prefix():
    """Makes the run's wine prefix once (the first start takes a while); later callers wait for
    the first one and reuse it."""
    require_wine()
    os.makedirs(os.path.dirname(base_prefix()), exist_ok=True)
    with open(base_prefix() + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(base_prefix(), "system.reg")):
            subprocess.run(["wineboot", "-i"], env=environment(), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            subprocess.run(["wineserver", "-w"], env=environment(), timeout=300)
        with open(os.path.join(base_prefix(), "user.reg"), encoding="utf-8",
                  errors="replace") as registry:
            has_replacements = "Fonts\\\\Replacements" in registry.read()
        if not has_replacements:
            # Windows' UI font is not in wine, whose stand-in for it (MS Shell Dlg) Qt cannot
            # resolve: it falls back to the first family it knows, a serif one. Windows machines
            # have Segoe UI; here a sans-serif font of the system takes its place.
            for family in WINDOWS_UI_FONTS:
                subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements",
                                "/v", family, "/d", "Noto Sans", "/f"], env=environment(),
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=120)
            # The server writes the registry to the prefix's files when it ends; copies of the
            # prefix are made from those files.
            subprocess.run(["wineserver", "-w"], env=environment(), timeout=300)


def windows_user_folders():
    """%USERPROFILE%, %LOCALAPPDATA% and %APPDATA% of the prefix's user, as Linux paths."""
    users = os.path.join(prefix(), "drive_c", "users")
    user = next(name for name in os.listdir(users) if name not in ("Public",))
    profile = os.path.join(users, user)
    return {
        "profile": profile,
        "local": os.path.join(profile, "AppData", "Local"),
        "roaming": os.path.join(profile, "AppData", "Roaming"),
        # wine 8's %TEMP%, not Windows' AppData\Local\Temp.
        "temp": os.path.join(profile, "Temp"),
    }


def run(program, arguments=(), timeout=120, env=None, cwd=None, display=None, check=False,
        stdin=subprocess.DEVNULL):
    """Runs a Windows program to its end under wine; returns the CompletedProcess (text)."""
    result = subprocess.run(["wine", program, *arguments], env=environment(env, display),
                            cwd=cwd, stdin=stdin, capture_output=True, text=True,
                            encoding="utf-8", errors="replace", timeout=timeout)
    if check and result.returncode != 0:
        raise AssertionError(f"{os.path.basename(program)} {' '.join(arguments)} exited "
                             f"{result.returncode}\nstdout: {result.stdout}\nstderr: {result.stderr}")
    return result


def start(program, arguments=(), env=None, cwd=None, display=None, **popen):
    """Starts a Windows program under wine and returns the Popen."""
    return subprocess.Popen(["wine", program, *arguments], env=environment(env, display), cwd=cwd,
                            stdin=subprocess.DEVNULL, **popen)


def wait_for(condition, timeout, what, interval=0.2):
    """Polls `condition` until it returns something true, or fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


@contextlib.contextmanager
def private_prefix(folder):
    """A copy of the run's prefix in FOLDER for one test, with a wine server of its own: what the
    test installs, registers or leaves running stays with it, and its windows get the X display
    it names. (Wine's first program in a prefix decides its display driver for all that follow:
    a program started without a display, as the command-line tests start theirs, would leave a
    shared prefix unable to show windows.) The server is stopped afterwards."""
    global _private_prefix
    copy = os.path.join(folder, "prefix")
    subprocess.run(["cp", "-a", "--reflink=auto", base_prefix(), copy], check=True)
    _private_prefix = copy
    try:
        yield copy
    finally:
        subprocess.run(["wineserver", "-k"], env=environment(), timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _private_prefix = None


@contextlib.contextmanager
def virtual_display(size="1600x1200"):
    """A virtual X server of the test's own (the number Xvfb picks), its DISPLAY yielded."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        yield f":{number}"
    finally:
        server.terminate()
        server.wait(timeout=30)


@contextlib.contextmanager
def scratch_folder(name):
    """A fresh folder under the build for one test's files, removed afterwards when it passed."""
    root = os.path.join(build_dir(), "wine", "scratch")
    os.makedirs(root, exist_ok=True)
    folder = tempfile.mkdtemp(prefix=name + "-", dir=root)
    yield folder
    shutil.rmtree(folder, ignore_errors=True)
