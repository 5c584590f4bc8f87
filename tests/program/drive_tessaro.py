#!/usr/bin/python3
"""The real program, used as a person with a keyboard, a mouse or a screen reader uses it.

Starts the built `tessaro` (a copy beside a tools folder with the fake yt-dlp and Debian's ffmpeg)
on the X display with its own per-user folders, finds the controls through the accessibility bus
by the names a screen reader would announce, types, pastes and clicks with xdotool and xclip, and
checks what comes out. Run it under tests/support/with-a11y-bus on an X display.

The checks are a list of steps (STEPS at the end); each is a small function taking the running
program. Add a step to check something more. The queue steps follow the clips made before them:
the failing job and the clearing count on the two clips already in the queue.
"""
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

DEADLINE = 60  # seconds for any one condition: CI shares two cores with other work


class StepFailed(Exception):
    pass


def wait_for(what, condition, deadline=DEADLINE):
    """Polls until the condition gives something true; its value is returned."""
    end = time.monotonic() + deadline
    while True:
        try:
            value = condition()
        except Exception:  # the accessibility tree changes under our feet while the UI rebuilds
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise StepFailed(f"timed out waiting for {what}")
        time.sleep(0.1)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class Program:
    """A copy of tessaro in a temporary folder, started and reachable through AT-SPI."""

    def __init__(self, binary_dir, source_dir):
        self.binary_dir = binary_dir
        self.source_dir = source_dir
        self.root = tempfile.mkdtemp(prefix="tessaro-program-")
        self.tools = os.path.join(self.root, "app", "tools")
        self.process = None
        self.app = None
        self.clipboard_owner = None
        self.extra_env = {}
        self.release_server = None

    # --- Setting up
    def install(self, scenario):
        app_dir = os.path.join(self.root, "app")
        os.makedirs(self.tools)
        # The program finds tools/ beside its resolved executable, so it is a real copy.
        shutil.copy2(os.path.join(self.binary_dir, "bin", "tessaro"), app_dir)
        with open(os.path.join(self.source_dir, "tests/support/fake-yt-dlp.py")) as f:
            script = f.read().split("\n", 1)[1]
        fake = os.path.join(self.tools, "yt-dlp.exe")
        with open(fake, "w") as f:
            f.write("#!/usr/bin/python3\n" + script)
        os.chmod(fake, 0o755)
        with open(os.path.join(self.tools, "yt-dlp.source-dir"), "w") as f:
            f.write(self.source_dir + "\n")
        for tool in ("ffmpeg", "ffprobe"):
            os.symlink(shutil.which(tool) or f"/usr/bin/{tool}",
                       os.path.join(self.tools, tool + ".exe"))
        deno = os.path.join(self.tools, "deno.exe")
        with open(deno, "w") as f:
            f.write("#!/bin/sh\necho 'deno 2.1.0'\n")
        os.chmod(deno, 0o755)
        self.set_scenario(scenario)

    def set_scenario(self, scenario):
        with open(os.path.join(self.tools, "yt-dlp.scenario.json"), "w") as f:
            json.dump(scenario, f)

    def yt_dlp_kinds(self):
        path = os.path.join(self.tools, "yt-dlp.kinds.log")
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return [line.strip() for line in f if line.strip()]

    def yt_dlp_calls(self):
        """The argument vector of every logged yt-dlp call, oldest first."""
        path = os.path.join(self.tools, "yt-dlp.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def start(self):
        home = self.path("home")
        env = dict(os.environ)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": self.path("home", ".config"),
            "XDG_CACHE_HOME": self.path("home", ".cache"),
            "XDG_DATA_HOME": self.path("home", ".local", "share"),
            "TMPDIR": self.path("tmp"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        })
        env.update(self.extra_env)
        env.pop("USERPROFILE", None)
        for folder in (home, env["TMPDIR"]):
            os.makedirs(folder, exist_ok=True)
        self.log = open(self.path("tessaro.log"), "w")
        self.process = subprocess.Popen([self.path("app", "tessaro")], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        self.window = wait_for("the program's window", self._find_window)

    def _find_app(self):
        if self.process.poll() is not None:
            raise SystemExit(f"tessaro exited with {self.process.returncode}:\n{self.output()}")
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def _find_window(self):
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.process.pid)], capture_output=True, text=True)
        return window.stdout.split()[0] if window.stdout.split() else None

    def output(self):
        with open(self.path("tessaro.log")) as f:
            return f.read()

    # --- Finding controls
    def search(self, name, role=None):
        """The first showing control with this accessible name (and role name, when given), or
        None; an error of the accessibility bus is raised, never taken for an answer."""
        def matches(node):
            return (node is not None and node.name == name
                    and (role is None or node.getRoleName() == role)
                    and node.getState().contains(pyatspi.STATE_SHOWING))
        return pyatspi.findDescendant(self.app, matches, True)

    def find(self, name, role=None, deadline=DEADLINE):
        return wait_for(f"{role or 'control'} '{name}'", lambda: self.search(name, role), deadline)

    def exists(self, name, role=None):
        """Whether the control shows now, from a search that the bus answered: a search broken
        off by an error (the tree changing while the UI rebuilds, a bus that fails) is tried
        again, so that a control that still shows is never reported absent."""
        answer = wait_for(f"an answer whether {role or 'control'} '{name}' shows",
                          lambda: (self.search(name, role) is not None,))
        return answer[0]

    @staticmethod
    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    @staticmethod
    def enabled(node):
        return node.getState().contains(pyatspi.STATE_ENABLED)

    @staticmethod
    def checked(node):
        return node.getState().contains(pyatspi.STATE_CHECKED)

    # --- Acting as a person
    def click(self, node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
        xdotool("click", "1")

    def focus_field(self, name):
        field = self.find(name, "text")
        self.click(field)
        wait_for(f"focus in '{name}'",
                 lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
        return field

    def type(self, text):
        xdotool("type", "--delay", "15", text)

    def key(self, *keys):
        xdotool("key", *keys)

    def select_all_and_type(self, name, text):
        self.focus_field(name)
        self.key("ctrl+a")
        self.type(text)

    def paste(self, text):
        """Puts text on the clipboard as another program would, then presses Ctrl+V."""
        if self.clipboard_owner is not None:
            self.clipboard_owner.kill()
        self.clipboard_owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"],
                                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                                stderr=subprocess.DEVNULL)
        self.clipboard_owner.stdin.write(text.encode())
        self.clipboard_owner.stdin.close()
        wait_for("the clipboard", lambda: subprocess.run(
            ["xclip", "-o", "-selection", "clipboard"], capture_output=True,
            text=True).stdout == text)
        self.key("ctrl+v")

    def read_clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              text=True).stdout

    def screenshot(self, name):
        target = os.path.join(self.binary_dir, "renders", name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run(["import", "-window", self.window, target], check=True)
        return target

    # --- Closing
    def close(self):
        """Closes the window the way a window manager's close button does."""
        if self.process is None or self.process.poll() is not None:
            return
        send_delete_window(int(self.window))
        try:
            self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise StepFailed("the window did not close on WM_DELETE_WINDOW")
        if self.process.returncode != 0:
            raise StepFailed(f"tessaro exited with {self.process.returncode}")

    def cleanup(self):
        if self.clipboard_owner is not None:
            self.clipboard_owner.kill()
        if self.release_server is not None:
            self.release_server.kill()
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def send_delete_window(window):
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XFlush(display)
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(display)


# --- The steps -------------------------------------------------------------------------------

VIDEO = "aBc123_-XyZ"
SOURCE = {"files": [{"fields": {"format_id": "137", "ext": "mp4"},
                     "media": {"video": True, "audio": True, "duration": 12}}]}


def vtt_track(name):
    return [{"ext": "vtt", "url": f"https://captions.example/{name}", "name": name}]


METADATA = {"files": [{"name": "metadata.info.json", "text": json.dumps({
    "id": VIDEO, "title": "A video",
    "subtitles": {"de": vtt_track("German"), "fr": vtt_track("French")}})}]}
GERMAN = {"files": [{"name": "captions-manual.de.vtt",
                     "text": "WEBVTT\n\n00:00:03.500 --> 00:00:05.000\nHallo\n"}]}
# Firefox has cookies here: the choice made in the bot-check step is remembered, and every later
# call reads them (the fake fails a browser without a cookie database, as yt-dlp does).
SCENARIO = {"download": SOURCE, "metadata": METADATA, "subtitles-manual": GERMAN,
            "browserProfiles": ["firefox"]}


def subtitle_streams(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "s", "-show_entries",
                            "stream=codec_name:stream_tags=language", "-of", "json", path],
                           capture_output=True, text=True, check=True)
    return [(s["codec_name"], s.get("tags", {}).get("language"))
            for s in json.loads(probe.stdout)["streams"]]


def step_paste_timestamped_link(p):
    p.focus_field("YouTube URL")
    p.paste(f"https://youtu.be/{VIDEO}?t=3")
    url = p.find("YouTube URL", "text")
    wait_for("the canonical link", lambda: p.text_of(url) ==
             f"https://www.youtube.com/watch?v={VIDEO}")
    start = p.find("Start", "text")
    wait_for("Start filled from the link", lambda: p.text_of(start) == "00:03")


def step_type_end(p):
    p.focus_field("End")
    p.type("0:06")
    wait_for("the duration preview", lambda: p.find("Duration 00:03", deadline=0))


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def step_enter_moves_on(p):
    """Enter in the link and Start fields moves on, as the fields' "next" Enter key says."""
    p.focus_field("YouTube URL")
    p.key("Return")
    start = p.find("Start", "text")
    wait_for("the focus in Start", lambda: focused(start))
    p.key("Return")
    end = p.find("End", "text")
    wait_for("the focus in End", lambda: focused(end))


def step_type_output_folder(p):
    p.clips = p.path("home", "My Clips")
    os.makedirs(p.clips)
    p.select_all_and_type("Output folder", p.clips)


def step_choose_subtitle_language(p):
    p.focus_field("Subtitle languages")
    wait_for("the languages listed", lambda: p.find("French", deadline=0))
    p.type("germ")
    p.key("Return")
    p.find("Remove German", "push button")
    if "metadata" not in p.yt_dlp_kinds():
        raise StepFailed(f"the languages were never asked of yt-dlp: {p.yt_dlp_kinds()}")


def step_remove_a_chip_with_the_mouse(p):
    """A chip removed with the mouse leaves the focus in the search field, ready to type."""
    # The list, placed above the field in this window, would cover the chips: Escape closes it
    # and leaves the focus in the field.
    field = p.find("Subtitle languages", "text")
    p.key("Escape")
    wait_for("the list closed", lambda: not p.exists("French"))
    p.click(p.find("Remove German", "push button"))
    wait_for("German no longer chosen", lambda: not p.exists("Remove German", "push button"))
    if not focused(field):
        raise StepFailed("removing a chip with the mouse took the focus from the search field")
    p.type("germ")
    p.key("Return")
    p.find("Remove German", "push button")


def step_create_clip_with_subtitles(p):
    p.click(p.find("Create clip", "push button"))
    clip = os.path.join(p.clips, f"{VIDEO}_3-6.mkv")
    wait_for(f"the clip {clip}", lambda: os.path.exists(clip), deadline=3 * DEADLINE)
    wait_for("the job completed", lambda: p.find("Completed", deadline=0), deadline=DEADLINE)
    streams = subtitle_streams(clip)
    if len(streams) != 1 or streams[0][0] != "webvtt":
        raise StepFailed(f"expected one WebVTT subtitle stream, found {streams}")


def step_copy_clip_path(p):
    clip = os.path.join(p.clips, f"{VIDEO}_3-6.mkv")
    p.find(f"{VIDEO}, Completed", "panel")
    p.find(clip, "label")
    p.click(p.find("Copy output path", "push button"))
    p.find("Output path copied")
    wait_for("the clip's path on the clipboard", lambda: p.read_clipboard() == clip)


def step_turn_subtitles_off(p):
    switch = p.find("Download subs", "check box")
    if p.checked(switch):
        p.click(switch)
    wait_for("subtitles off", lambda: not p.checked(switch))
    auto = p.find("Include auto generated subs (experimental)", "check box")
    wait_for("the auto-generated switch disabled", lambda: not p.enabled(auto))


def step_create_clip_without_subtitles(p):
    p.click(p.find("Create clip", "push button"))
    clip = os.path.join(p.clips, f"{VIDEO}_3-6_1.mkv")
    wait_for(f"the clip {clip} beside the first", lambda: os.path.exists(clip),
             deadline=3 * DEADLINE)
    if subtitle_streams(clip):
        raise StepFailed("a clip made without subtitles has a subtitle stream")


OTHER_VIDEO = "Zz9876_-AbC"


BOT_CHECK_SENTENCE = ("YouTube wants a signed-in viewer: choose your browser under \"Use cookies from\" "
                      "(you must be signed in to YouTube there), then retry.")


def step_failing_job_and_retry(p):
    """YouTube's bot check: the card's error reads our sentence first and keeps yt-dlp's message
    whole below it; the user picks a browser under "Use cookies from" in the settings, and Retry makes the clip
    with that browser's cookies."""
    p.set_scenario({**SCENARIO, "download": {**SOURCE, "requiresCookies": True}})
    p.select_all_and_type("YouTube URL", f"https://www.youtube.com/watch?v={OTHER_VIDEO}")
    p.click(p.find("Create clip", "push button"))
    p.find(f"{OTHER_VIDEO}, Failed", "panel", deadline=3 * DEADLINE)
    error = p.find("Error, closed", "push button")
    if error.description != BOT_CHECK_SENTENCE:
        raise StepFailed(f"the error block's head reads {error.description!r}")
    p.click(error)
    p.find("Error, open", "push button")
    message = wait_for("the error's whole text", lambda: pyatspi.findDescendant(
        p.app, lambda n: n is not None and n.name == "Error" and n.description), DEADLINE)
    if not message.description.startswith(BOT_CHECK_SENTENCE + "\nDownload failed: ERROR: [youtube]"):
        raise StepFailed(f"the error is not the sentence, then yt-dlp's message: "
                         f"{message.description!r}")

    p.click(p.find("Settings", "push button"))
    p.click(p.find("Use cookies from"))
    firefox = wait_for("the Firefox entry", lambda: pyatspi.findDescendant(
        p.app, lambda n: n is not None and n.name.startswith("Firefox")
        and n.getState().contains(pyatspi.STATE_SHOWING)), DEADLINE)
    p.click(firefox)
    wait_for("the cookie menu closed", lambda: not p.exists("Cookies file…"))
    p.click(p.find("Retry", "push button"))
    clip = os.path.join(p.clips, f"{OTHER_VIDEO}_3-6.mkv")
    wait_for(f"the retried clip {clip}", lambda: os.path.exists(clip), deadline=3 * DEADLINE)
    p.find(f"{OTHER_VIDEO}, Completed", "panel")
    if "--cookies-from-browser" not in p.yt_dlp_calls()[-1]:
        raise StepFailed("the retried download had no --cookies-from-browser")
    # The later steps' downloads do not depend on it; back to the default.
    p.set_scenario(SCENARIO)


def step_clear_finished(p):
    p.find("Clip queue (3)")
    p.click(p.find("Clear finished", "push button"))
    p.find("No clips queued.")
    p.find("Clip queue (0)")
    if p.exists("Clear finished", "push button"):
        raise StepFailed("\"Clear finished\" is still offered with nothing finished")
    if len(os.listdir(p.clips)) != 3:
        raise StepFailed(f"clearing the queue touched the saved clips: {os.listdir(p.clips)}")


def pixel(path, x, y):
    """The colour at a point of a PNG as #RRGGBB."""
    out = subprocess.run(["convert", path, "-format", f"%[hex:p{{{x},{y}}}]", "info:"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return "#" + out[:6].upper()


def step_switch_to_dark_theme(p):
    p.click(p.find("Settings", "push button"))
    p.click(p.find("Dark"))
    dark_page = "#141416"
    wait_for("the page background turned dark",
             lambda: pixel(p.screenshot("program-dark.png"), 4, 4) == dark_page)


def step_open_and_close_about(p):
    p.click(p.find("Settings", "push button"))
    p.click(p.find("About Tessaro!"))
    title = "Tessaro! – Paste a Link. Grab Your Clip."
    p.find(title, "dialog")
    p.key("Escape")
    wait_for("the about dialog closed", lambda: not p.exists(title, "dialog"))


KILLED_VIDEO = "Kk4321_-XyZ"


def processes_using(path):
    """Processes whose command line names `path`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if path.encode() in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def work_folders(p):
    return [name for name in os.listdir(p.path("tmp")) if name.startswith("yt-clip-")]


def step_killed_while_downloading(p):
    """Killed for real (SIGKILL: a crash, "End task") while a source downloads: no clip appears,
    its yt-dlp ends with it, and the next start sweeps the work folder it left."""
    p.set_scenario({**SCENARIO, "download": {**SOURCE, "stdout": ["clip-progress: 5%"],
                                             "hang": True}})
    downloads = p.yt_dlp_kinds().count("download")
    p.select_all_and_type("YouTube URL", f"https://www.youtube.com/watch?v={KILLED_VIDEO}")
    p.click(p.find("Create clip", "push button"))
    wait_for("the download under way",
             lambda: p.yt_dlp_kinds().count("download") > downloads and processes_using(p.tools))
    clips = sorted(os.listdir(p.clips))
    p.process.kill()
    p.process.wait()
    wait_for("its yt-dlp ended with it", lambda: not processes_using(p.tools))
    if sorted(os.listdir(p.clips)) != clips:
        raise StepFailed(f"the killed run left files with the clips: {os.listdir(p.clips)}")
    if not work_folders(p):
        raise StepFailed("the killed run left no work folder, so the sweep is not tested")

    p.set_scenario(SCENARIO)
    p.start()
    wait_for("the dead run's work folder swept at start", lambda: not work_folders(p))


def step_clip_after_the_crash(p):
    step_turn_subtitles_off(p)
    p.select_all_and_type("YouTube URL", f"https://www.youtube.com/watch?v={KILLED_VIDEO}")
    p.select_all_and_type("End", "0:06")
    p.click(p.find("Create clip", "push button"))
    clip = os.path.join(p.clips, f"{KILLED_VIDEO}_0-6.mkv")
    wait_for(f"the clip {clip}", lambda: os.path.exists(clip), deadline=3 * DEADLINE)
    p.find(f"{KILLED_VIDEO}, Completed", "panel")
    wait_for("no work folder left", lambda: not work_folders(p))


STOPPED_VIDEO = "Ss5555_-XyZ"
STOPPED_TITLE = "A long <b>download</b> — 長い"


def step_stop_a_running_clip(p):
    """Stop on the running card: the card names the video by its title, the download ends, the
    job reads "Stopped" and nothing is left on disk."""
    p.set_scenario({**SCENARIO, "download": {**SOURCE, "title": STOPPED_TITLE,
                                             "stdout": ["clip-progress: 5%"], "hang": True}})
    clips = sorted(os.listdir(p.clips))
    p.select_all_and_type("YouTube URL", f"https://www.youtube.com/watch?v={STOPPED_VIDEO}")
    p.click(p.find("Create clip", "push button"))
    p.find(f"{STOPPED_TITLE}, {STOPPED_VIDEO}, Downloading · 5%", "panel")
    wait_for("the download under way", lambda: processes_using(p.tools))
    p.click(p.find("Stop", "push button"))
    p.find(f"{STOPPED_TITLE}, {STOPPED_VIDEO}, Stopped", "panel")
    wait_for("the download ended", lambda: not processes_using(p.tools))
    wait_for("no work folder left", lambda: not work_folders(p))
    if sorted(os.listdir(p.clips)) != clips:
        raise StepFailed(f"the stopped clip left files with the clips: {os.listdir(p.clips)}")
    p.find("Retry", "push button")


def step_close_with_unfinished_work(p):
    """Closing with a clip under way asks; Escape keeps working, "Quit" ends the program and its
    download, and removes the download's work folder before the program ends."""
    p.click(p.find("Retry", "push button"))
    p.find(f"{STOPPED_TITLE}, {STOPPED_VIDEO}, Downloading · 5%", "panel")
    question = "1 clip is not finished. Quit anyway?"
    send_delete_window(int(p.window))
    p.find(question, "dialog")
    p.screenshot("program-quit-dialog.png")
    p.key("Escape")
    wait_for("the question gone", lambda: not p.exists(question, "dialog"))
    if p.process.poll() is not None:
        raise StepFailed("the program ended although the user chose to keep working")
    send_delete_window(int(p.window))
    p.find(question, "dialog")
    p.click(p.find("Quit", "push button"))
    try:
        p.process.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        raise StepFailed("the program did not end on Quit")
    if p.process.returncode != 0:
        raise StepFailed(f"tessaro exited with {p.process.returncode} on Quit")
    if work_folders(p):
        raise StepFailed(f"the quit left the running clip's work folder: {work_folders(p)}")
    wait_for("its download ended with it", lambda: not processes_using(p.tools))


def step_get_the_missing_deno(p):
    """A tools folder without Deno: the row above the form says so, and Get tools fetches it from
    the release server (a loopback stand-in, named as a mirror), checks and installs it."""
    import hashlib
    import zipfile
    deno = os.path.join(p.tools, "deno.exe")
    os.remove(deno)
    releases = p.path("releases")
    os.makedirs(releases)
    archive = os.path.join(releases, "deno-x86_64-unknown-linux-gnu.zip")
    with zipfile.ZipFile(archive, "w") as z:
        info = zipfile.ZipInfo("deno")
        info.external_attr = 0o755 << 16
        z.writestr(info, "#!/bin/sh\necho 'deno 2.1.1'\n")
    with open(archive, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    with open(archive + ".sha256sum", "w") as f:
        f.write(f"{digest}  deno-x86_64-unknown-linux-gnu.zip\n")
    p.release_server = subprocess.Popen(
        [sys.executable, os.path.join(p.source_dir, "tests/support/release-server.py"), releases],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    port = p.release_server.stdout.readline().strip()
    p.extra_env["TESSARO_TOOLS_MIRROR"] = f"http://127.0.0.1:{port}/"
    p.start()
    sentence = "Deno is missing or not working, so clips cannot be made yet."
    p.find(sentence, "alert")
    p.screenshot("program-tools-row.png")
    p.click(p.find("Get tools", "push button"))
    wait_for("Deno installed", lambda: os.path.isfile(deno) and not os.path.islink(deno)
             and os.access(deno, os.X_OK))
    wait_for("the row gone", lambda: not p.exists(sentence, "alert"))
    out = subprocess.run([deno, "--version"], capture_output=True, text=True).stdout
    if "2.1.1" not in out:
        raise StepFailed(f"the installed deno answers {out!r}")
    leftovers = [name for name in os.listdir(p.tools) if name.startswith(".")]
    if leftovers:
        raise StepFailed(f"getting the tools left {leftovers}")


STEPS = [
    step_paste_timestamped_link,
    step_type_end,
    step_enter_moves_on,
    step_type_output_folder,
    step_choose_subtitle_language,
    step_remove_a_chip_with_the_mouse,
    step_create_clip_with_subtitles,
    step_copy_clip_path,
    step_turn_subtitles_off,
    step_create_clip_without_subtitles,
    step_failing_job_and_retry,
    step_clear_finished,
    step_switch_to_dark_theme,
    step_open_and_close_about,
    step_killed_while_downloading,
    step_clip_after_the_crash,
    step_stop_a_running_clip,
    step_close_with_unfinished_work,
    step_get_the_missing_deno,
]


def main():
    binary_dir, source_dir = sys.argv[1], sys.argv[2]
    program = Program(binary_dir, source_dir)
    try:
        program.install(SCENARIO)
        program.start()
        for step in STEPS:
            print(f"-- {step.__name__}", flush=True)
            step(program)
        program.close()
        print("PASS")
        return 0
    except StepFailed as failure:
        print(f"FAIL: {failure}")
        if program.process is not None:
            print("--- program output\n" + program.output())
        return 1
    finally:
        program.cleanup()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main())
