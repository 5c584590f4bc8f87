#!/usr/bin/env python3
"""Stands in for yt-dlp in the tests: logs each call, then does what the scenario file says.

The contract (call kinds, scenario actions, file naming) is documented in README.md beside this
file; keep the two in step.
"""

import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import time

TOOLS = os.path.dirname(os.path.abspath(sys.argv[0]))
LOG = os.path.join(TOOLS, "yt-dlp.log")
KINDS_LOG = os.path.join(TOOLS, "yt-dlp.kinds.log")
SCENARIO = os.path.join(TOOLS, "yt-dlp.scenario.json")
SOURCE_DIR_FILE = os.path.join(TOOLS, "yt-dlp.source-dir")
VERSION_FILE = os.path.join(TOOLS, "yt-dlp.version")
# What the real yt-dlp prints when it fails, by name, relative to the source tree.
FAILURES = os.path.join("tests", "support", "fixtures", "yt-dlp-failures.json")

# Containers and codecs for the file endings the tests use; anything else becomes Matroska.
CONTAINERS = {
    "mp4": ("mp4", "libx264", "aac"),
    "m4v": ("mp4", "libx264", "aac"),
    "mov": ("mov", "libx264", "aac"),
    "m4a": ("ipod", None, "aac"),
    "mkv": ("matroska", "libx264", "aac"),
    "webm": ("webm", "libvpx", "libopus"),
    "opus": ("ogg", None, "libopus"),
    "ogg": ("ogg", None, "libvorbis"),
    "mp3": ("mp3", None, "libmp3lame"),
    "wav": ("wav", None, "pcm_s16le"),
}


# The options yt-dlp knows that the program and the tests use, with how many values each takes.
# yt-dlp refuses any other before it does anything (its option parser prints the usage and "no
# such option", exit code 2), also beside --version: the tools check counts on that.
KNOWN_OPTIONS = {
    "--version": 0, "--update-to": 1, "-U": 0, "--update": 0, "--no-update": 0,
    "--ignore-config": 0, "--no-plugin-dirs": 0, "--no-remote-components": 0,
    "--ffmpeg-location": 1, "--no-js-runtimes": 0, "--js-runtimes": 1,
    "--no-playlist": 0, "--no-overwrites": 0, "--fixup": 1, "--socket-timeout": 1,
    "--retries": 1, "--fragment-retries": 1, "--match-filter": 1, "--match-filters": 1,
    "--newline": 0, "--progress": 0, "--progress-template": 1, "-f": 1, "--format": 1,
    "-S": 1, "--format-sort": 1, "-o": 1, "--output": 1, "--print-to-file": 2,
    "-O": 1, "--print": 1, "-g": 0, "--get-url": 0, "-j": 0, "--dump-json": 0,
    "-J": 0, "--dump-single-json": 0, "-s": 0, "--simulate": 0,
    "--skip-download": 0, "--write-info-json": 0, "--write-subs": 0, "--write-auto-subs": 0,
    "--no-write-subs": 0, "--no-write-auto-subs": 0, "--sub-langs": 1, "--sub-format": 1,
    "--sleep-subtitles": 1, "--sleep-requests": 1, "--cookies": 1, "--cookies-from-browser": 1,
    "--no-cookies": 0, "--no-cookies-from-browser": 0, "-q": 0, "--quiet": 0,
    "--no-warnings": 0, "-v": 0, "--verbose": 0,
}
USAGE = "Usage: yt-dlp [OPTIONS] URL [URL...]\n\n"


def refuse_unknown_options(argv):
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg == "--":
            return
        if not arg.startswith("-") or arg == "-":
            i += 1
            continue
        name, joined, _ = arg.partition("=") if arg.startswith("--") else (arg, "", "")
        if name not in KNOWN_OPTIONS:
            sys.stderr.write(USAGE + f"yt-dlp: error: no such option: {name}\n")
            sys.exit(2)
        i += 1 + (0 if joined else KNOWN_OPTIONS[name])


def options(argv):
    """The options before "--"; what follows is the watch address."""
    return argv[: argv.index("--")] if "--" in argv else argv


def kind_of(argv):
    opts = options(argv)
    if "-g" in opts or "--get-url" in opts:
        return "url"
    if "--skip-download" in opts and "--write-info-json" in opts:
        return "metadata"
    if "--write-subs" in opts:
        return "subtitles-manual"
    if "--write-auto-subs" in opts:
        return "subtitles-automatic"
    return "download"


def option_value(argv, *names):
    opts = options(argv)
    for i, arg in enumerate(opts[:-1]):
        if arg in names:
            return opts[i + 1]
    return None


def log_call(argv, kind):
    """Appends the call to both logs; returns how many calls of this kind came before it."""
    with open(LOG, "a", encoding="utf-8") as log:
        fcntl.flock(log, fcntl.LOCK_EX)
        try:
            earlier = 0
            if os.path.exists(KINDS_LOG):
                with open(KINDS_LOG, encoding="utf-8") as kinds:
                    earlier = sum(1 for line in kinds if line.strip() == kind)
            log.write(json.dumps(argv, ensure_ascii=False) + "\n")
            log.flush()
            with open(KINDS_LOG, "a", encoding="utf-8") as kinds:
                kinds.write(kind + "\n")
            return earlier
        finally:
            fcntl.flock(log, fcntl.LOCK_UN)


FIELD = re.compile(r"%(?:%|\((?P<name>[^)]*)\)(?P<conv>[-#0 +]*\d*(?:\.\d+)?[diouxXeEfFgGcrsa]))")


def expand(template, fields):
    """Expands an output template: "%%" is one "%", "%(name)s" the field (yt-dlp's "NA" if
    missing); any other "%" stays as it is."""

    def field(match):
        if match.group(0) == "%%":
            return "%"
        value = fields.get(match.group("name"), "NA")
        conv = match.group("conv")
        try:
            return ("%" + conv) % value
        except (TypeError, ValueError):
            return str(value)

    return FIELD.sub(field, template)


def ffmpeg():
    return shutil.which("ffmpeg") or "/usr/bin/ffmpeg"


def make_media(path, media, named=None):
    video = media.get("video", True)
    audio = media.get("audio", True)
    duration = str(media.get("duration", 2))
    width = int(media.get("width", 160))
    height = int(media.get("height", 120))
    rate = int(media.get("rate", 25))
    ext = os.path.splitext(named or path)[1].lstrip(".").lower()
    muxer, vcodec, acodec = CONTAINERS.get(ext, ("matroska", "libx264", "aac"))
    if vcodec is None:
        video = False
    args = [ffmpeg(), "-hide_banner", "-loglevel", "error", "-y"]
    if video:
        args += ["-f", "lavfi", "-i", f"testsrc=size={width}x{height}:rate={rate}:duration={duration}"]
    if audio:
        args += ["-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={duration}"]
    if video:
        args += ["-c:v", vcodec, "-pix_fmt", "yuv420p"]
        if vcodec == "libx264":
            args += ["-preset", "ultrafast"]
        elif vcodec == "libvpx":
            args += ["-deadline", "realtime", "-cpu-used", "8", "-b:v", "200k"]
    if audio:
        args += ["-c:a", acodec, "-b:a", "64k"]
    args += ["-f", muxer, path]
    result = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(f"fake yt-dlp: ffmpeg failed for {path}: {result.stderr}\n")
        sys.exit(97)


def source_dir():
    if os.path.exists(SOURCE_DIR_FILE):
        with open(SOURCE_DIR_FILE, encoding="utf-8") as f:
            return f.read().strip()
    return os.environ.get("TESSARO_SOURCE_DIR", os.getcwd())


def write_file(entry, template):
    if "fields" in entry:
        path = expand(template, entry["fields"])
    else:
        path = os.path.join(os.path.dirname(expand(template, {})), entry["name"])
    if entry.get("part"):
        final, path = path, path + ".part"
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    if "media" in entry:
        make_media(path, entry["media"], final if entry.get("part") else path)
    elif "fixture" in entry:
        shutil.copyfile(os.path.join(source_dir(), entry["fixture"]), path)
    elif "bytes" in entry:
        with open(path, "wb") as f:
            f.write(b"\0" * int(entry["bytes"]))
    else:
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(entry.get("text", ""))


def action_for(kind, earlier):
    if not os.path.exists(SCENARIO):
        return {}
    with open(SCENARIO, encoding="utf-8") as f:
        scenario = json.load(f)
    action = scenario.get(kind, {})
    if isinstance(action, list):
        if not action:
            return {}
        action = action[min(earlier, len(action) - 1)]
    return action


def installed_version():
    """The version that --version prints: yt-dlp.version beside the fake, else today's date (a
    fresh release, so that nothing looks out of date unless a test says so)."""
    if os.path.exists(VERSION_FILE):
        with open(VERSION_FILE, encoding="utf-8") as f:
            return f.read().strip()
    return time.strftime("%Y.%m.%d")


def folder_writable(folder):
    """As for a user without special rights: root may write anywhere, so a folder without write
    bits counts as read-only here, as it would for the people who run the program."""
    mode = os.stat(folder).st_mode
    return os.access(folder, os.W_OK) and bool(mode & 0o222)


# The moments yt-dlp knows for --print and --print-to-file; another "word:" is part of the template.
PRINT_WHEN = ("pre_process", "after_filter", "video", "before_dl", "post_process", "after_move",
              "after_video", "playlist")


def downloaded_formats(argv):
    """How many formats a download fetches: a "," in the format selector asks for each part."""
    selector = option_value(argv, "--format", "-f") or "bv*+ba/b"
    return len(selector.split(","))


def print_to_files(argv, action):
    """--print-to-file [WHEN:]TEMPLATE FILE: appends the expanded template and a newline to the
    file, as the real one does (it opens the file for appending each time). "video" (the
    default) prints once per downloaded format, before its download; the other moments once.
    The only field known is the action's "title"; without one nothing is written."""
    if "title" not in action:
        return
    opts = options(argv)
    for i, arg in enumerate(opts[:-2]):
        if arg != "--print-to-file":
            continue
        when, _, template = opts[i + 1].partition(":")
        if when not in PRINT_WHEN or not template:
            when, template = "video", opts[i + 1]
        times = downloaded_formats(argv) if when == "video" else 1
        for _ in range(times):
            with open(expand(opts[i + 2], {}), "a", encoding="utf-8") as f:
                f.write(expand(template, {"title": action["title"]}) + "\n")


def has_cookies(argv):
    opts = options(argv)
    return "--cookies" in opts or "--cookies-from-browser" in opts


def failure_action(action, argv):
    """The action as performed: YouTube's bot check without cookies when the action requires
    them, and a "failure" replaced by the real yt-dlp's output and exit code for it."""
    if action.get("requiresCookies") and not has_cookies(argv):
        action = {"failure": "bot-check"}
    if "failure" not in action:
        return action
    with open(os.path.join(source_dir(), FAILURES), encoding="utf-8") as f:
        sample = json.load(f)["samples"][action["failure"]]
    return {"stderr": sample["stderr"], "exitCode": sample["exitCode"]}


def media_duration(path):
    result = subprocess.run(
        [shutil.which("ffprobe") or "/usr/bin/ffprobe", "-v", "error", "-show_entries",
         "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path],
        stdin=subprocess.DEVNULL, capture_output=True, text=True)
    try:
        return float(result.stdout.strip())
    except ValueError:
        return None


def write_info_json(action, template, argv):
    """The metadata call for a video that stands for a media file ("video", relative to the source
    tree): metadata.info.json with the id, the title (the action's, else the file's stem), the
    media's duration and the chapters of VIDEO.chapters.json beside it (null without one, as
    yt-dlp writes for a video without chapters), and empty subtitle tables."""
    media = os.path.join(source_dir(), action["video"])
    chapters = None
    if os.path.exists(media + ".chapters.json"):
        with open(media + ".chapters.json", encoding="utf-8") as f:
            chapters = json.load(f)
    address = argv[argv.index("--") + 1] if "--" in argv else ""
    match = re.search(r"[?&]v=([A-Za-z0-9_-]{11})", address)
    info = {
        "id": match.group(1) if match else "NA",
        "title": action.get("title", os.path.splitext(os.path.basename(media))[0]),
        "duration": media_duration(media),
        "chapters": chapters,
        "subtitles": {},
        "automatic_captions": {},
    }
    path = os.path.join(os.path.dirname(expand(template, {})), "metadata.info.json")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(info, f, ensure_ascii=False)


def finish(action, template=None):
    """Performs an action's files, output, wait and exit code. A call that hangs is one killed
    mid-download: its media files stay partial, under yt-dlp's ".part" names."""
    hangs = action.get("hang", False)
    for entry in action.get("files", []):
        if hangs and ("media" in entry or "bytes" in entry):
            entry = dict(entry, part=True)
        write_file(entry, template or "%(title)s [%(id)s].%(ext)s")
    out = action.get("stdout", [])
    if isinstance(out, str):
        sys.stdout.write(out)
    else:
        for line in out:
            sys.stdout.write(line + "\n")
    sys.stdout.flush()
    sys.stderr.write(action.get("stderr", ""))
    sys.stderr.flush()
    if action.get("hang", False):
        while True:
            time.sleep(3600)
    if action.get("delaySeconds", 0):
        time.sleep(float(action["delaySeconds"]))
    sys.exit(int(action.get("exitCode", 0)))


def self_update(action):
    """--update-to: replaces the installed version with the scenario's "latest", as the real
    self-update of the standalone build does. An action with an "exitCode" is performed as it
    stands instead (for failures such as a missing network)."""
    if "exitCode" in action:
        finish(action)
    current = installed_version()
    latest = action.get("latest", current)
    if latest == current:
        print(f"Latest version: stable@{latest} from yt-dlp/yt-dlp")
        print(f"yt-dlp is up to date (stable@{current} from yt-dlp/yt-dlp)")
        sys.exit(0)
    print(f"Current version: stable@{current} from yt-dlp/yt-dlp")
    print(f"Latest version: stable@{latest} from yt-dlp/yt-dlp")
    print("Current Build Hash: " + "0" * 64)
    print(f"Updating to stable@{latest} from yt-dlp/yt-dlp ...")
    sys.stdout.flush()
    if not folder_writable(TOOLS):
        # Every failure of the self-update ends with exit code 100.
        sys.stderr.write(
            f"ERROR: Unable to write to {os.path.abspath(sys.argv[0])}; try running as administrator\n")
        sys.exit(100)
    sys.stdout.flush()
    if action.get("delaySeconds", 0):
        time.sleep(float(action["delaySeconds"]))
    with open(VERSION_FILE, "w", encoding="utf-8") as f:
        f.write(latest + "\n")
    # The real update replaces the program file itself.
    os.utime(os.path.abspath(sys.argv[0]))
    print(f"Updated yt-dlp to stable@{latest} from yt-dlp/yt-dlp")
    sys.exit(0)


def main():
    argv = sys.argv[1:]
    refuse_unknown_options(argv)
    # The version query changes nothing and is not a call of the program's work: not logged.
    if "--version" in options(argv):
        print(installed_version())
        sys.exit(0)
    if "--update-to" in options(argv):
        try:
            earlier = log_call(argv, "update")
        except OSError:
            earlier = 0  # a read-only tools folder, for a user who is not root
        self_update(action_for("update", earlier))
    kind = kind_of(argv)
    earlier = log_call(argv, kind)
    action = failure_action(action_for(kind, earlier), argv)

    template = option_value(argv, "--output", "-o") or "%(title)s [%(id)s].%(ext)s"
    # A live stream is skipped by "--match-filter !is_live" before anything is printed or written:
    # the call succeeds with no files.
    if action.get("live") and "!is_live" in (option_value(argv, "--match-filter") or ""):
        print(f"[download] {action.get('title', 'NA')} does not pass filter (!is_live), skipping ..")
        sys.exit(0)
    print_to_files(argv, action)
    if kind == "metadata" and "video" in action:
        write_info_json(action, template, argv)
    finish(action, template)


if __name__ == "__main__":
    main()
