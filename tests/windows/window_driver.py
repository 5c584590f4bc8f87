"""The Windows program's main window under wine, driven as a person would: it is found by its
title on the test's own X display, clicked and typed into with xdotool at places taken from the
layout (wine offers no accessibility tree here), photographed with ImageMagick, and read back
with OCR (tesseract) where a test must know what a card or a row says."""

import os
import shutil
import subprocess
import tempfile
import time

import wine_support

TITLE = "Tessaro! – Paste a Link. Grab Your Clip."


def lay_out(root, tools=()):
    """A copy of the laid-out program (hard links: cheap) in ROOT/Tessaro, with the given tool
    files in its tools folder; returns the path of its tessaro.exe."""
    program = os.path.join(root, "Tessaro")
    os.makedirs(root, exist_ok=True)
    subprocess.run(["cp", "-al", wine_support.stage_dir(), program], check=True)
    tools_dir = os.path.join(program, "bin", "tools")
    os.makedirs(tools_dir, exist_ok=True)
    for tool in tools:
        shutil.copy2(tool, tools_dir)
    return os.path.join(program, "bin", "tessaro.exe")


class Window:
    def __init__(self, display, process):
        self.display = display
        self.process = process
        self.id = None

    @classmethod
    def started(cls, exe, display):
        """tessaro.exe started on DISPLAY; its window is found with find()."""
        return cls(display, wine_support.start(exe, display=display, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def end(self):
        """Kills the program if it still runs (a test that failed before closing it)."""
        if self.process.poll() is None:
            self.process.kill()

    def xdotool(self, *arguments, check=True):
        return subprocess.run(["xdotool", *arguments], env={**os.environ, "DISPLAY": self.display},
                              capture_output=True, text=True, check=check, timeout=60)

    def find(self, timeout=90):
        def visible():
            if self.process.poll() is not None:
                raise AssertionError(f"tessaro.exe ended with {self.process.returncode} before "
                                     "its window showed")
            found = self.xdotool("search", "--onlyvisible", "--name", "^Tessaro! ", check=False)
            ids = found.stdout.split()
            return ids[0] if ids else None
        self.id = wine_support.wait_for(visible, timeout, "the main window to show")
        return self.id

    def property(self, name):
        return subprocess.run(["xprop", "-display", self.display, "-id", self.id, name],
                              capture_output=True, text=True, timeout=30).stdout

    def geometry(self):
        output = self.xdotool("getwindowgeometry", "--shell", self.id).stdout
        values = dict(line.split("=", 1) for line in output.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def probe(self, request):
        """What window_probe.exe answers about the window (minimum, size) or does to it (close)."""
        probe = os.path.join(wine_support.build_dir(), "tests", "bin", "window_probe.exe")
        result = wine_support.run(probe, [TITLE, request], display=self.display, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"window_probe {request}: {result.returncode} {result.stderr}")
        return result.stdout.strip()

    def grab(self, path):
        subprocess.run(["import", "-display", self.display, "-window", self.id, path],
                       check=True, timeout=60, capture_output=True)
        return path

    def settled_grab(self, path, timeout=60):
        """A screenshot once two in a row are the same (nothing animating, the frame drawn)."""
        previous = None

        def same_twice():
            nonlocal previous
            self.grab(path)
            with open(path, "rb") as f:
                data = f.read()
            if data == previous and not is_blank(path):
                return True
            previous = data
            time.sleep(0.5)
            return False
        wine_support.wait_for(same_twice, timeout, "the window to settle")
        return path

    def click(self, x, y):
        """A left click at (x, y) inside the window's client area."""
        self.xdotool("mousemove", "--window", self.id, str(x), str(y))
        self.xdotool("click", "1")

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def text(self, path, crop=None, dark=False):
        """What OCR reads in the screenshot (or in its crop "WxH+X+Y"): enlarged, in grey, light
        text on dark made dark on light, as the reader expects."""
        with tempfile.TemporaryDirectory() as folder:
            prepared = os.path.join(folder, "ocr.png")
            steps = ["-crop", crop, "+repage"] if crop else []
            steps += ["-colorspace", "Gray", "-resize", "200%"] + (["-negate"] if dark else [])
            subprocess.run(["convert", path, *steps, prepared], check=True)
            result = subprocess.run(["tesseract", prepared, "-"], capture_output=True, text=True,
                                    timeout=120)
        return " ".join(result.stdout.split())


# The groups of characters that OCR takes for one another in the window's font: capital I, small
# l, 1, | and !; O and 0; S and 5; and a letter and its capital.
_CONFUSED = str.maketrans("il1|!o0s5", "lllllooss")


def reads(expected, text):
    """Whether OCR's TEXT holds EXPECTED, each group of characters it confuses taken as one: a
    missing or added character, or one of another group, still tells."""
    return expected.casefold().translate(_CONFUSED) in text.casefold().translate(_CONFUSED)


def is_blank(path):
    """True when the image is one colour (nothing drawn yet)."""
    deviation = subprocess.run(["convert", path, "-colorspace", "Gray", "-format",
                                "%[fx:standard_deviation]", "info:"],
                               capture_output=True, text=True, check=True).stdout
    return float(deviation) < 0.01


def mean_colour(path, crop):
    """The average colour of the crop "WxH+X+Y" as (r, g, b) from 0 to 255."""
    output = subprocess.run(["convert", path, "-crop", crop, "+repage", "-resize", "1x1!",
                             "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]",
                             "info:"], capture_output=True, text=True, check=True).stdout
    return tuple(int(v) for v in output.split())


def coloured_share(path, crop):
    """The share of the crop's pixels "WxH+X+Y" that are strongly coloured (the largest channel
    at least a third above the smallest): a picture's colours, never the window's grey and
    near-white surfaces or its text."""
    output = subprocess.run(["convert", path, "-crop", crop, "+repage", "-alpha", "off",
                             "-fx", "max(r,max(g,b))-min(r,min(g,b))", "-threshold", "33%",
                             "-format", "%[fx:mean]", "info:"],
                            capture_output=True, text=True, check=True).stdout
    return float(output)


def close(window, timeout=60):
    """Closes the window as the user's close button does (WM_CLOSE) and returns the program's
    exit code."""
    window.probe("close")
    try:
        wine_support.wait_for(lambda: window.process.poll() is not None, timeout,
                              "tessaro.exe to end after WM_CLOSE")
    except AssertionError:
        still = window.xdotool("search", "--onlyvisible", "--name", "^Tessaro! ", check=False)
        raise AssertionError("tessaro.exe did not end after WM_CLOSE; its window is "
                             + ("still shown" if still.stdout.strip() else "gone"))
    return window.process.returncode
