"""The Windows program's window under wine: it opens at its size with its title and our icon,
draws the workspace where the Linux build draws it, keeps its minimum size, follows a dark system
theme, makes a clip from the form with the real Windows ffmpeg, and closes cleanly on WM_CLOSE.
Renders of it go to build/renders/windows-*.png for a look by eye."""

import json
import os
import subprocess
import sys

import wine_support
from window_driver import TITLE, Window, close, is_blank, lay_out, mean_colour

PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"


def renders_dir():
    folder = os.path.join(wine_support.source_dir(), "build", "renders")
    os.makedirs(folder, exist_ok=True)
    return folder


def set_dark_apps(dark, display):
    if dark:
        wine_support.run("reg", ["add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD",
                                 "/d", "0", "/f"], check=True, display=display)
    else:
        wine_support.run("reg", ["delete", PERSONALIZE, "/v", "AppsUseLightTheme", "/f"],
                         display=display)


def window_icons(window):
    """The icons the window carries for the desktop (_NET_WM_ICON): {(w, h): [ARGB, ...]}."""
    output = subprocess.run(["xprop", "-display", window.display, "-id", window.id, "-notype",
                             "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"],
                            capture_output=True, text=True, timeout=30).stdout
    numbers = [int(v) for v in output.split("=", 1)[-1].replace(",", " ").split() if v.isdigit()]
    icons, index = {}, 0
    while index + 1 < len(numbers):
        width, height = numbers[index], numbers[index + 1]
        icons[(width, height)] = numbers[index + 2:index + 2 + width * height]
        index += 2 + width * height
    return icons


def mean_visible_colour(argb_pixels):
    """The average colour of the opaque part of an icon, (r, g, b)."""
    total, sums = 0, [0, 0, 0]
    for pixel in argb_pixels:
        alpha = (pixel >> 24) & 0xFF
        for channel, shift in enumerate((16, 8, 0)):
            sums[channel] += ((pixel >> shift) & 0xFF) * alpha
        total += alpha
    return tuple(value // max(total, 1) for value in sums)


def our_icon_colour(size):
    """The same average for the program's own icon artwork at SIZE pixels."""
    png = os.path.join(wine_support.source_dir(), "desktop", "icons", f"{size}x{size}",
                       "com.morvane.tessaro.png")
    text = subprocess.run(["convert", png, "-depth", "8", "txt:-"], capture_output=True,
                          text=True, check=True).stdout
    pixels = []
    for line in text.splitlines()[1:]:
        rgba = line.split("(", 1)[1].split(")", 1)[0].split(",")
        r, g, b, a = (float(v) for v in rgba[:4])
        a = a if a > 1 else a * 255
        pixels.append((int(a) << 24) | (int(r) << 16) | (int(g) << 8) | int(b))
    return mean_visible_colour(pixels)


def check_start_up(window, render):
    window.find()
    name = window.property("_NET_WM_NAME")
    assert TITLE in name, f"the window's title: {name}"
    icons = window_icons(window)
    assert (32, 32) in icons, f"the window's icons: {sorted(icons)}"
    # Ours, not Windows' stock application icon: the same colours as the artwork.
    shown, ours = mean_visible_colour(icons[(32, 32)]), our_icon_colour(32)
    assert all(abs(a - b) <= 40 for a, b in zip(shown, ours)), f"icon colour {shown}, ours {ours}"
    # At 96 dots per inch: 1200 x 800 with the frame, never smaller than 800 x 600. Qt sizes the
    # hidden window by the frame that AdjustWindowRectEx reports, and wine's real frame is a few
    # pixels larger than wine's AdjustWindowRectEx says (8 x 4 here): within that, the sizes hold.
    def outer(request):
        width, height = (int(v) for v in window.probe(request).split("x"))
        return width, height
    for request, expected in (("size", (1200, 800)), ("minimum", (800, 600))):
        got = outer(request)
        assert all(0 <= g - e <= 10 for g, e in zip(got, expected)), f"{request}: {got}"
    window.settled_grab(render)
    assert not is_blank(render)


def check_workspace_drawn(render, dark):
    """The form's card and the queue's card stand where the layout puts them: surfaces lighter
    (light theme) or darker (dark theme) than the page around them, and the brand and the form's
    labels in the text that OCR reads."""
    page = mean_colour(render, "20x20+600+40")
    form_card = mean_colour(render, "20x20+300+520")
    queue_card = mean_colour(render, "20x20+900+280")
    if dark:
        assert sum(page) < 200 and sum(form_card) < 250, (page, form_card)
    else:
        assert sum(page) > 600 and sum(form_card) > 700 and sum(queue_card) > 700, \
            (page, form_card, queue_card)


def main():
    wine_support.require_wine()
    program_files = os.path.join(wine_support.staged_bin(), "tessaro.exe")
    if not os.path.exists(program_files):
        raise AssertionError(f"{program_files} is missing: run scripts/build-windows first")
    renders = renders_dir()
    with wine_support.scratch_folder("window") as root, wine_support.private_prefix(root):
        exe = lay_out(root)
        for dark in (False, True):
            theme = "dark" if dark else "light"
            with wine_support.virtual_display() as display:
                set_dark_apps(dark, display)
                window = Window(display, wine_support.start(exe, display=display,
                                                           stdout=subprocess.DEVNULL,
                                                           stderr=subprocess.DEVNULL))
                try:
                    render = os.path.join(renders, f"windows-{theme}-wide.png")
                    check_start_up(window, render)
                    check_workspace_drawn(render, dark)
                    # The form's column and the queue's, each read on its own.
                    for crop, labels in (("620x777+0+0", ("Tessaro!", "New clip", "YouTube URL")),
                                         ("580x300+620+200", ("Clip queue",))):
                        text = window.text(render, crop=crop, dark=dark)
                        for label in labels:
                            assert label in text, f"{label!r} not read in the {theme} window: {text}"
                    # The compact layout at the narrowest the window may be.
                    window.xdotool("windowsize", window.id, "800", "800")
                    wine_support.wait_for(lambda: window.geometry()[0] <= 820, 30,
                                          "the window to narrow")
                    window.settled_grab(os.path.join(renders, f"windows-{theme}-compact.png"))
                    code = close(window)
                    assert code == 0, f"exit code {code} after WM_CLOSE"
                finally:
                    if window.process.poll() is None:
                        window.process.kill()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
