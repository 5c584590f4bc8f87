"""The Windows program's window under wine: it opens at its size with its title and our icon,
draws the workspace where the Linux build draws it, keeps its minimum size, follows a dark system
theme, shows a link's details and frame pictures, makes a clip from the form with the real Windows
ffmpeg, and closes cleanly on WM_CLOSE.
Renders of it go to build/renders/windows-*.png for a look by eye."""

import json
import os
import subprocess
import sys

import wine_support
from window_driver import (TITLE, Window, close, coloured_share, is_blank, lay_out, mean_colour,
                           reads)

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
    form_card = mean_colour(render, "20x20+560+130")
    queue_card = mean_colour(render, "20x20+900+280")
    assert sum(form_card) > sum(page) + 15 and sum(queue_card) > sum(page) + 15, \
        (page, form_card, queue_card)
    if dark:
        assert sum(page) < 200 and sum(form_card) < 250, (page, form_card)
    else:
        assert sum(page) > 600, page


# The clip is named after the id, and the saved file's name is compared exactly: the id mixes
# capitals and the characters OCR confuses (I, 1; O, 0), so that a program that changed one of
# them would be caught there. OCR reads of the form compare through `reads`, which takes each
# such group as one character.
VIDEO = "wInDoWs0001"
# What the fake yt-dlp says of the video: its title, and the length of make_source's file.
VIDEO_TITLE = "A clip from the window"
VIDEO_LENGTH = "00:12"
# The centres of the form's controls in the window's 1200 x 777 client area when every tool works
# (no tools row above the form) and Start and End are filled: the duration line under them then
# moves the rest of the form down by 34 pixels.
# Where the form's controls are once a link and a range are in: under the link its facts line,
# under Start and End the frame pictures and the duration.
FORM = {"YouTube URL": (322, 193), "Start": (183, 295), "End": (462, 295),
        "Output folder": (300, 527), "Download subs": (564, 657)}
FIELD_LEFT_EDGE = {"YouTube URL": 52, "Start": 52, "End": 331, "Output folder": 52}
# The band between the link and Start that holds the facts line, and the frame pictures under
# Start and End.
FACTS_LINE = "560x48+40+222"
PICTURES = {"Start": "263x135+52+325", "End": "263x135+331+325"}


def windows_tools():
    """The tools folder's files: the fake yt-dlp.exe and the real Windows ffmpeg, ffprobe, deno,
    with the bcryptprimitives.dll that Deno needs and wine 8 lacks."""
    built = os.path.join(wine_support.build_dir(), "tests", "bin")
    files = [os.path.join(built, "yt-dlp.exe"), os.path.join(built, "bcryptprimitives.dll")]
    files += [os.path.join(wine_support.windows_tools_dir(), name)
              for name in ("ffmpeg.exe", "ffprobe.exe", "deno.exe")]
    for path in files:
        if not os.path.exists(path):
            raise AssertionError(f"{path} is missing (the Windows test helpers, the windows_tools "
                                 "fixture)")
    return files


def make_source(path):
    """12 seconds of test picture and tone, H.264 and AAC in MP4, as a download would bring."""
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                    "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=12",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=12",
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-b:a", "64k", path], check=True, timeout=120)


def streams_of(path):
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of",
                            "json", path], capture_output=True, text=True, check=True)
    data = json.loads(probe.stdout)
    return ({s["codec_type"]: s["codec_name"] for s in data["streams"]},
            float(data["format"]["duration"]))


def field_box(field):
    """The crop of a field's text, around its centre."""
    x, y = FORM[field]
    width = 520 if field in ("YouTube URL", "Output folder") else 250
    return f"{width}x40+{x - width // 2}+{y - 14}"


def field_text(window, root, field):
    return window.text(window.grab(os.path.join(root, "step.png")), crop=field_box(field))


def read_until(window, root, crop, wanted, timeout, what):
    """Waits until OCR reads each text of WANTED in the crop; fails with what it read last."""
    last = ""

    def found():
        nonlocal last
        last = window.text(window.grab(os.path.join(root, "step.png")), crop=crop)
        return all(reads(text, last) for text in wanted)
    try:
        wine_support.wait_for(found, timeout, what)
    except AssertionError as error:
        raise AssertionError(f"{error}; OCR read {last!r}") from None


def pictures_shown(window, root):
    """Both frame pictures are drawn: the test picture's colours fill about a fifth of each
    tile's crop (a tenth is asked), where a tile without a picture ("No picture", a spinner) is
    grey."""
    shot = window.grab(os.path.join(root, "step.png"))
    return all(coloured_share(shot, crop) > 0.1 for crop in PICTURES.values())


def field_has_focus(window, root, field):
    """A focused field has a dark outline (the unfocused one is a light grey)."""
    y = FORM[field][1]
    edge = mean_colour(window.grab(os.path.join(root, "step.png")),
                       f"2x10+{FIELD_LEFT_EDGE[field]}+{y - 5}")
    return sum(edge) < 400


def switch_is_on(window, root):
    """The switch's track is the accent red while on, grey while off."""
    x, y = FORM["Download subs"]
    r, g, b = mean_colour(window.grab(os.path.join(root, "step.png")), f"6x6+{x - 16}+{y - 3}")
    return r > g + 60


def check_clip_through_the_form(root, renders):
    """A clip made from the form, typed and clicked as a person would: the card says Completed,
    and the file is H.264 and AAC of the asked length."""
    exe = lay_out(os.path.join(root, "clip"), tools=windows_tools())
    tools = os.path.join(os.path.dirname(exe), "tools")
    source = os.path.join(root, "source.mp4")
    make_source(source)
    with open(os.path.join(tools, "yt-dlp.scenario.json"), "w", encoding="utf-8") as f:
        # The link's facts come from the metadata call, the frame pictures from the media address
        # of -g (here the source file itself), the clip's source from the download.
        json.dump({"metadata": {"video": wine_support.windows_path(source), "title": VIDEO_TITLE,
                                "duration": 12},
                   "url": {"stdout": [wine_support.windows_path(source)]},
                   "download": {"title": VIDEO_TITLE, "files": [
                       {"fields": {"format_id": "137", "ext": "mp4"},
                        "fixture": wine_support.windows_path(source)}]}}, f)
    clips = os.path.join(root, "clips")
    os.makedirs(clips)
    with wine_support.virtual_display() as display:
        set_dark_apps(False, display)
        window = Window.started(exe, display)
        try:
            window.find()
            form = window.settled_grab(os.path.join(root, "form.png"))
            # With every tool working there is no tools row: the form starts under the header.
            assert "missing" not in window.text(form, crop="1200x120+0+80"), "a tools row"
            # Each field is clicked, typed into and read back before the next: wine moves the
            # keyboard focus a moment after the click, and keys typed before it would land in the
            # field before.
            def fill(field, text, select_all=False, shown=None):
                window.click(*FORM[field])
                wine_support.wait_for(lambda: field_has_focus(window, root, field), 30,
                                      f"the focus in {field}")
                if select_all:
                    window.key("ctrl+a")
                window.type(text)
                # Away from the field, so that its tooltip covers nothing that is read next.
                window.xdotool("mousemove", "--window", window.id, "1100", "740")
                # What OCR can be trusted to read back of it.
                expected = shown or text
                wine_support.wait_for(lambda: reads(expected, field_text(window, root, field)),
                                      30, f"{expected!r} in {field}")
            fill("YouTube URL", f"https://www.youtube.com/watch?v={VIDEO}")
            fill("Start", "0:01")
            fill("End", "0:03")
            wine_support.wait_for(lambda: reads("Duration 00:0", window.text(
                window.grab(os.path.join(root, "step.png")), crop="300x30+40+462")), 30,
                "the duration line")
            # The video's details and both pictures, not "Could not load the video's details"
            # and "No picture".
            read_until(window, root, FACTS_LINE, (VIDEO_TITLE, VIDEO_LENGTH), 60,
                       "the video's title and length under the link")
            try:
                wine_support.wait_for(lambda: pictures_shown(window, root), 90,
                                      "the frame pictures at Start and End")
            except AssertionError as error:
                shown = window.text(window.grab(os.path.join(root, "step.png")),
                                    crop="560x135+40+325")
                raise AssertionError(f"{error}; OCR read {shown!r}") from None
            assert switch_is_on(window, root), "Download subs is on in a new form"
            window.click(*FORM["Download subs"])
            wine_support.wait_for(lambda: not switch_is_on(window, root), 30,
                                  "Download subs to turn off")
            fill("Output folder", wine_support.windows_path(clips), select_all=True,
                 shown="\\clips")
            # Enter in the folder field creates the clip with the folder as typed.
            window.key("Return")
            saved = wine_support.wait_for(
                lambda: [n for n in os.listdir(clips) if n.endswith(".mkv")], 180,
                "the clip in the output folder")
            assert saved == [f"{VIDEO}_1-3.mkv"], saved
            streams, duration = streams_of(os.path.join(clips, saved[0]))
            assert streams.get("video") == "h264" and streams.get("audio") == "aac", streams
            assert abs(duration - 2.0) < 0.3, duration

            def card_says_completed():
                shot = window.grab(os.path.join(root, "queue.png"))
                return "Completed" in window.text(shot, crop="560x400+630+100")
            wine_support.wait_for(card_says_completed, 60, "the card to say Completed")
            window.settled_grab(os.path.join(renders, "windows-light-completed.png"))
            leftovers = [n for n in os.listdir(clips) if n != saved[0]]
            assert not leftovers, f"left in the output folder: {leftovers}"
            code = close(window)
            assert code == 0, f"exit code {code} after WM_CLOSE"
        except BaseException:
            # What the window showed when it went wrong, kept with the scratch folder.
            if window.id and window.process.poll() is None:
                print("the window as it was:", window.grab(os.path.join(root, "failure.png")))
            raise
        finally:
            window.end()


def main():
    wine_support.require_wine()
    program_files = os.path.join(wine_support.staged_bin(), "tessaro.exe")
    if not os.path.exists(program_files):
        raise AssertionError(f"{program_files} is missing: run scripts/build-windows first")
    renders = renders_dir()
    with wine_support.scratch_folder("window") as root, wine_support.private_prefix(root):
        # With every tool in place, as the Linux renders show the window (no tools row).
        exe = lay_out(root, tools=windows_tools())
        for dark in (False, True):
            theme = "dark" if dark else "light"
            with wine_support.virtual_display() as display:
                set_dark_apps(dark, display)
                window = Window.started(exe, display)
                try:
                    render = os.path.join(renders, f"windows-{theme}-wide.png")
                    check_start_up(window, render)
                    check_workspace_drawn(render, dark)
                    # The form's column and the queue's, each read on its own.
                    # (The brand's red half is too faint for OCR on dark: read in light only.)
                    brand = () if dark else ("Tessaro!",)
                    for crop, labels in (("620x777+0+0", brand + ("New clip", "YouTube URL")),
                                         ("580x300+620+100", ("Clip queue",))):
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
                    window.end()
        check_clip_through_the_form(root, renders)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
