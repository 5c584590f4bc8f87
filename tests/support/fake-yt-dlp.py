#!/usr/bin/env python3
"""Stands in for yt-dlp in the tests: logs each call, then does what the scenario file says.

The contract (call kinds, scenario actions, file naming) is documented in README.md beside this
file; keep the two in step.
"""

import fcntl
import glob
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse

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


def read_scenario():
    if not os.path.exists(SCENARIO):
        return {}
    with open(SCENARIO, encoding="utf-8") as f:
        return json.load(f)


def action_for(kind, earlier):
    action = read_scenario().get(kind, {})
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
    cookie_file, browser = cookie_options(argv)
    return cookie_file is not None or bool(browser)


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


# --- Cookies: --cookies FILE and --cookies-from-browser NAME as yt-dlp 2026.08.19 handles them ---
#
# yt-dlp loads its cookie jar when the YouTube extractor first asks for its cookies
# (YoutubeDL.cookiejar, yt_dlp/YoutubeDL.py:4223, reached from _initialize_pref of
# yt_dlp/extractor/youtube/_base.py:668), before anything is printed for the video, and saves it
# into the --cookies file when the call ends (`with YoutubeDL(...)` in yt_dlp/__init__.py:982 ->
# __exit__ -> close() -> save_cookies(), YoutubeDL.py:1054-1064), after the work, also after a
# failed video. A jar that cannot be loaded is reported (YoutubeDL.py:4228-4231:
# report_error(str(cause)), i.e. "ERROR: " and the cause's text) and ends the call with exit code 1
# (yt_dlp/__init__.py:1081-1082); close() then asks for the jar again (save_cookies, YoutubeDL.py:1056:
# the failed load was not cached), so the same loading runs and is reported a second time, and the
# file is not written. yt-dlp's standalone build is a PyInstaller program: an exception that
# escapes close() is printed as Python's traceback of the frozen modules plus the bootloader's line.

# yt_dlp/cookies.py:49-50
SUPPORTED_BROWSERS = ("brave", "chrome", "chromium", "edge", "firefox", "opera", "safari", "vivaldi",
                      "whale")
# yt_dlp/cookies.py:760-772 (_LinuxKeyring's members)
SUPPORTED_KEYRINGS = ("KWALLET", "KWALLET5", "KWALLET6", "GNOMEKEYRING", "BASICTEXT")
# YoutubeDLCookieJar._HEADER, yt_dlp/cookies.py:1284-1287
COOKIE_FILE_HEADER = ("# Netscape HTTP Cookie File\n"
                      "# This file is generated by yt-dlp.  Do not edit.\n"
                      "\n")
# http.cookiejar.NETSCAPE_MAGIC_RGX, matched at the first line by MozillaCookieJar._really_load
NETSCAPE_MAGIC = re.compile("#( Netscape)? HTTP Cookie File")
# yt_dlp/cookies.py:1383-1385 (YoutubeDLCookieJar.load)
NOT_JSON = ("Cookies file must be Netscape formatted, not JSON. See  "
            "https://github.com/yt-dlp/yt-dlp/wiki/FAQ#how-do-i-pass-cookies-to-yt-dlp")
# How long the rewrite of a --cookies file leaves it empty, so that a call reading it meanwhile
# (as a second yt-dlp started on the same file would) sees what yt-dlp would leave there.
COOKIE_REWRITE_SECONDS = 0.3


class CookieLoadFailure(Exception):
    """What load_cookies (yt_dlp/cookies.py:93-113) turns into CookieLoadError; str() is the
    cause's text that YoutubeDL.cookiejar reports."""


def cookie_options(argv):
    """(--cookies FILE, --cookies-from-browser BROWSER) as optparse leaves them: the last one given
    counts, --no-cookies and --no-cookies-from-browser take them back (yt_dlp/options.py)."""
    opts = options(argv)
    cookie_file = browser = None
    i = 0
    while i < len(opts):
        name, joined, value = opts[i].partition("=") if opts[i].startswith("--") else (opts[i], "", "")
        count = KNOWN_OPTIONS.get(name, 0)
        if count and not joined:
            value = opts[i + 1] if i + 1 < len(opts) else None
        if name == "--cookies":
            cookie_file = value
        elif name == "--cookies-from-browser":
            browser = value
        elif name == "--no-cookies":
            cookie_file = None
        elif name == "--no-cookies-from-browser":
            browser = None
        i += 1 + (0 if joined else count)
    return cookie_file, browser


def parse_browser_choice(browser_choice):
    """(name, profile, keyring, container) of --cookies-from-browser, or the call ends as yt-dlp's
    option check ends it (yt_dlp/__init__.py:395-415, raised as ValueError and given to
    parser.error at :750-751; main() prints optparse's error after a newline, exit 2, :1092-1093)."""
    match = re.fullmatch(r'''(?x)
        (?P<name>[^+:]+)
        (?:\s*\+\s*(?P<keyring>[^:]+))?
        (?:\s*:\s*(?!:)(?P<profile>.+?))?
        (?:\s*::\s*(?P<container>.+))?
    ''', browser_choice)
    if match is None:
        option_error(f"invalid cookies from browser arguments: {browser_choice}")
    name, keyring, profile, container = match.group("name", "keyring", "profile", "container")
    name = name.lower()
    if name not in SUPPORTED_BROWSERS:
        option_error(f'unsupported browser specified for cookies: "{name}". '
                     f'Supported browsers are: {", ".join(sorted(SUPPORTED_BROWSERS))}')
    if keyring is not None:
        keyring = keyring.upper()
        if keyring not in SUPPORTED_KEYRINGS:
            option_error(f'unsupported keyring specified for cookies: "{keyring}". '
                         f'Supported keyrings are: {", ".join(sorted(SUPPORTED_KEYRINGS))}')
    # yt-dlp's parse of the browser argument, yt_dlp/cookies.py:1155-1162
    if profile is not None and is_path(expand_path(profile)):
        profile = expand_path(profile)
    return name, profile, keyring, container


def option_error(message):
    # yt_dlp/options.py:208-213 (_generate_error_message) through main(), yt_dlp/__init__.py:1092-1093
    sys.stderr.write(f"\n{USAGE}yt-dlp: error: {message.strip()}\n")
    sys.exit(2)


def expand_path(path):
    # yt_dlp/utils/_utils.py:769-771
    return os.path.expandvars(os.path.expanduser(path))


def is_path(value):
    # _is_path, yt_dlp/cookies.py:1151-1152
    return any(sep in value for sep in (os.path.sep, os.path.altsep) if sep)


def screen(argv, message):
    """YoutubeDL.to_screen (YoutubeDL.py:1002-1011): standard output, nothing when quiet (-q, and
    the getters -g, -j, -J, --print turn quiet on: yt_dlp/__init__.py:755-761), standard error
    when quiet but verbose (YoutubeDL.py:667)."""
    opts = options(argv)
    quiet = any(o in opts for o in ("-q", "--quiet", "-g", "--get-url", "-j", "--dump-json", "-J",
                                    "--dump-single-json", "-O", "--print"))
    verbose = "-v" in opts or "--verbose" in opts
    if quiet and not verbose:
        return
    stream = sys.stderr if quiet else sys.stdout
    stream.write(message + "\n")
    stream.flush()


class CookieJar:
    """http.cookiejar's jar as yt-dlp fills it: cookies by domain, then path, then name, in the
    order they were first set (CookieJar._cookies, iterated by deepvalues); setting a cookie of the
    same domain, path and name replaces it in place."""

    def __init__(self):
        self.cookies = {}

    def set(self, cookie):
        self.cookies.setdefault(cookie["domain"], {}).setdefault(cookie["path"], {})[
            cookie["name"]] = cookie

    def __iter__(self):
        for paths in list(self.cookies.values()):
            for names in list(paths.values()):
                yield from list(names.values())

    def __len__(self):
        return sum(1 for _ in self)

    def clear_expired(self):
        # CookieJar.clear_expired_cookies, run by add_cookie_header for every request
        now = time.time()
        for cookie in list(self):
            if cookie["expires"] is not None and cookie["expires"] <= now:
                del self.cookies[cookie["domain"]][cookie["path"]][cookie["name"]]


def make_cookie(domain, path, secure, expires, name, value):
    # http.cookiejar.Cookie.__init__: expires = int(float(expires))
    return {"domain": domain, "path": path, "secure": secure,
            "expires": None if expires is None else int(float(expires)), "name": name,
            "value": value}


def firefox_browser_dirs():
    # _firefox_browser_dirs, yt_dlp/cookies.py:203-225 (the Linux branch)
    return [os.path.expanduser(path) for path in (
        os.path.join(config_home(), "mozilla/firefox"),
        "~/.mozilla/firefox",
        "~/.var/app/org.mozilla.firefox/config/mozilla/firefox",
        "~/.var/app/org.mozilla.firefox/.mozilla/firefox",
        "~/snap/firefox/common/.mozilla/firefox",
    )]


def config_home():
    # _config_home, yt_dlp/cookies.py:1108-1109
    return os.environ.get("XDG_CONFIG_HOME", os.path.expanduser("~/.config"))


# _get_chromium_based_browser_settings, yt_dlp/cookies.py:234-291 (the Linux branch)
CHROMIUM_DIRS = {"brave": "BraveSoftware/Brave-Browser", "chrome": "google-chrome",
                 "chromium": "chromium", "edge": "microsoft-edge", "opera": "opera",
                 "vivaldi": "vivaldi", "whale": "naver-whale"}


def extract_browser_cookies(argv, browser_choice, known_profiles):
    """extract_cookies_from_browser, yt_dlp/cookies.py:116-124. A browser named in the scenario's
    "browserProfiles" has a profile here: nothing is looked up and no cookie comes of it. Else the
    profile is looked for where yt-dlp looks on Linux (HOME and XDG_CONFIG_HOME of the call).
    Firefox's database is read as yt-dlp reads it; a Chromium-family database is found but not
    opened (its values are encrypted with the desktop's keyring): no cookie comes of it."""
    name, profile, _, _ = browser_choice
    if name == "safari":
        # _extract_safari_cookies, yt_dlp/cookies.py:568-570
        raise CookieLoadFailure(f"unsupported platform: {sys.platform}")
    # _extract_firefox_cookies :130 and _extract_chrome_cookies :295
    screen(argv, f"Extracting cookies from {name}")
    jar = CookieJar()
    if name in known_profiles:
        screen(argv, f"Extracted 0 cookies from {name}")
        return jar
    if name == "firefox":
        # yt_dlp/cookies.py:137-146, 228-231 (_firefox_cookie_dbs), 1125-1126 (_newest)
        if profile is None:
            roots = firefox_browser_dirs()
        elif is_path(profile):
            roots = [profile]
        else:
            roots = [os.path.join(path, profile) for path in firefox_browser_dirs()]
        found = [path for root in map(os.path.abspath, roots) for pattern in ("", "*/", "Profiles/*/")
                 for path in glob.glob(os.path.join(root, pattern, "cookies.sqlite"))]
        if not found:
            raise CookieLoadFailure("could not find firefox cookies database in "
                                    + ", ".join(map(repr, roots)))
        database = max(found, key=lambda path: os.lstat(path).st_mtime)
        read_firefox_database(database, jar)
        screen(argv, f"Extracted {len(jar)} cookies from firefox")  # :199
        return jar
    # yt_dlp/cookies.py:302-318 (_extract_chrome_cookies) and :1129-1138 (_find_files)
    browser_dir = os.path.join(config_home(), CHROMIUM_DIRS[name])
    if profile is None:
        search_root = browser_dir
    elif is_path(profile):
        search_root = profile
    elif name != "opera":
        search_root = os.path.join(browser_dir, profile)
    else:
        sys.stderr.write(f"ERROR: {name} does not support profiles\n")
        search_root = browser_dir
    if not any("Cookies" in files for _, _, files in os.walk(search_root)):
        raise CookieLoadFailure(f'could not find {name} cookies database in "{search_root}"')
    screen(argv, f"Extracted 0 cookies from {name}")  # :356
    return jar


def read_firefox_database(database, jar):
    """yt_dlp/cookies.py:164-198: a copy of the database (the browser may hold it locked), all of
    moz_cookies; from schema 16 on the expiry is in milliseconds. sqlite's own error ends the call
    with its text, as yt-dlp's does."""
    try:
        with tempfile.TemporaryDirectory(prefix="yt_dlp") as tmpdir:
            copy = os.path.join(tmpdir, "temporary.sqlite")
            shutil.copy(database, copy)
            connection = sqlite3.connect(copy)
            try:
                cursor = connection.cursor()
                version = cursor.execute("PRAGMA user_version;").fetchone()[0]
                if version > 17:
                    sys.stderr.write(
                        f"WARNING: Possibly unsupported firefox cookies database version: {version}\n")
                cursor.execute("SELECT host, name, value, path, expiry, isSecure FROM moz_cookies")
                for host, name, value, path, expiry, secure in cursor.fetchall():
                    if version >= 16 and expiry is not None:
                        expiry /= 1000
                    jar.set(make_cookie(host, path, bool(secure), expiry, name, value))
            finally:
                connection.close()
    except (sqlite3.Error, OSError) as error:
        raise CookieLoadFailure(str(error)) from error


def readable(path):
    """load_cookies reads the file only when os.access(FILE, os.R_OK) (yt_dlp/cookies.py:106-108):
    a missing file is no error. As for write access below, the mode bits decide even for root."""
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return False
    return os.access(path, os.R_OK) and bool(mode & 0o444)


def load_cookie_file(path, jar):
    """YoutubeDLCookieJar.load (yt_dlp/cookies.py:1354-1403) over MozillaCookieJar._really_load
    (Python's http/cookiejar.py): lines are read as text (UTF-8, any line end); a line that is not
    a comment, blank or of seven tab-separated fields with a numeric expiry is skipped with a
    warning, or refused as JSON when it starts with [, { or "; the first line left must be the
    Netscape header; an expiry of 0 or nothing is a session cookie."""
    if not readable(path):
        return
    prepared = []
    try:
        with open(path, encoding="utf-8") as f:  # YoutubeDLCookieJar.open, :1303-1306
            for line in f:
                # prepare_line, :1362-1374
                if line.startswith("#HttpOnly_"):
                    line = line[len("#HttpOnly_"):]
                if line.startswith("#") or not line.strip():
                    prepared.append(line)
                    continue
                fields = line.split("\t")
                problem = None
                if len(fields) != 7:
                    problem = f"invalid length {len(fields)}"
                elif fields[4] and not re.fullmatch(r"[0-9]+(?:\.[0-9]+)?", fields[4]):
                    problem = f"invalid expires at {fields[4]}"
                if problem is None:
                    prepared.append(line)
                elif f"{line.strip()} "[0] in '[{"':  # :1382-1385
                    raise CookieLoadFailure(NOT_JSON)
                else:  # :1386-1387
                    sys.stderr.write(f"WARNING: skipping cookie file entry due to {problem}: {line!r}\n")
    except (OSError, UnicodeDecodeError) as error:
        raise CookieLoadFailure(str(error)) from error
    # MozillaCookieJar._really_load
    if not prepared or not NETSCAPE_MAGIC.match(prepared[0]):
        raise CookieLoadFailure(f"{path!r} does not look like a Netscape format cookies file")
    for line in prepared[1:]:
        if line.endswith("\n"):
            line = line[:-1]
        if line.strip().startswith(("#", "$")) or line.strip() == "":
            continue
        domain, domain_specified, cookie_path, secure, expires, name, value = line.split("\t")
        if name == "":
            name, value = value, None
        if (domain_specified == "TRUE") != domain.startswith("."):
            # `assert domain_specified == initial_dot`, turned into LoadError (Python also warns
            # "http.cookiejar bug!" with the assertion's traceback; not imitated)
            raise CookieLoadFailure(
                f"invalid Netscape format cookies file {path!r}: {line!r}")
        cookie = make_cookie(domain, cookie_path, secure == "TRUE", expires or None, name, value)
        # YoutubeDLCookieJar.load, :1399-1403: an expiry of 0 is a session cookie too
        if cookie["expires"] == 0:
            cookie["expires"] = None
        jar.set(cookie)


def load_cookies(argv, cookie_file, browser_choice, known_profiles):
    """load_cookies, yt_dlp/cookies.py:93-113: the browser's cookies, then the file's, merged
    (_merge_cookie_jars, :1141-1148: a file cookie replaces the browser's of the same name)."""
    jar = CookieJar()
    if browser_choice is not None:
        for cookie in extract_browser_cookies(argv, browser_choice, known_profiles):
            jar.set(cookie)
    if cookie_file is not None:
        load_cookie_file(expand_path(cookie_file), jar)
    return jar


def youtube_cookies(jar):
    """The cookies sent to https://www.youtube.com/ (_youtube_cookies, extractor/youtube/_base.py:
    761-762): http.cookiejar's DefaultCookiePolicy passes a domain that www.youtube.com ends with
    (with or without its dot) and the path "/" (or none)."""
    found = {}
    for cookie in jar:
        domain = cookie["domain"]
        dotted = domain if domain.startswith(".") else "." + domain
        if ".www.youtube.com".endswith(dotted) and cookie["path"] in ("", "/"):
            found[cookie["name"]] = cookie["value"]
    return found


def youtube_initialize(jar):
    """What the YouTube extractor does with the jar before its first request
    (_real_initialize, extractor/youtube/_base.py:684-688): the request drops expired cookies
    (CookieJar.add_cookie_header), _initialize_pref (:667-676) sets PREF with hl=en and tz=UTC
    kept beside the user's own settings, _initialize_consent (:659-665) sets SOCS=CAI unless the
    user is signed in (_has_auth_cookies, :811-816) or refused consent (a SOCS not starting CAA).
    The cookies set by YouTube's answers are not known here."""
    jar.clear_expired()
    found = youtube_cookies(jar)
    pref = dict(urllib.parse.parse_qsl(found.get("PREF") or ""))
    pref.update({"hl": "en", "tz": "UTC"})
    jar.set(make_cookie(".youtube.com", "/", False, None, "PREF", urllib.parse.urlencode(pref)))
    found = youtube_cookies(jar)
    signed_in = "LOGIN_INFO" in found and any(
        found.get(name) for name in ("SAPISID", "__Secure-3PAPISID", "__Secure-1PAPISID"))
    socs = found.get("SOCS")
    if not signed_in and not (socs and not socs.startswith("CAA")):
        jar.set(make_cookie(".youtube.com", "/", True, None, "SOCS", "CAI"))


def cookie_file_text(jar):
    """YoutubeDLCookieJar.save and _really_save (yt_dlp/cookies.py:1312-1352): the header, then a
    line per cookie; a session cookie's expiry is written as 0, a cookie without a value as one
    with an empty name."""
    lines = [COOKIE_FILE_HEADER]
    for cookie in jar:
        name, value = cookie["name"], cookie["value"]
        if value is None:
            name, value = "", name
        expires = 0 if cookie["expires"] is None else cookie["expires"]
        lines.append("\t".join((cookie["domain"], "TRUE" if cookie["domain"].startswith(".") else "FALSE",
                                cookie["path"], "TRUE" if cookie["secure"] else "FALSE",
                                str(expires), name, value)) + "\n")
    return "".join(lines)


def file_writable(path):
    """Whether open(path, "w") would work for a user without special rights: root may write
    anywhere, so the mode bits decide (as for the tools folder above). A missing folder is left
    to open() to report."""
    if os.path.exists(path):
        return os.access(path, os.W_OK) and bool(os.stat(path).st_mode & 0o222)
    folder = os.path.dirname(os.path.abspath(path))
    return not os.path.isdir(folder) or folder_writable(folder)


# The frames of the PermissionError that escapes close() when the --cookies file cannot be
# written, as the PyInstaller build prints them (modules by their frozen names, no source lines);
# line numbers of yt-dlp 2026.08.19 and of the bundled Python 3.13's contextlib.
SAVE_TRACEBACK = (
    ("__main__.py", 17, "<module>"),     # yt_dlp/__main__.py: yt_dlp.main()
    ("__init__.py", 1080, "main"),       # _exit(*variadic(_real_main(argv)))
    ("__init__.py", 982, "_real_main"),  # with YoutubeDL(ydl_opts) as ydl:
    ("YoutubeDL.py", 1061, "__exit__"),  # self.close()
    ("YoutubeDL.py", 1064, "close"),     # self.save_cookies()
    ("YoutubeDL.py", 1056, "save_cookies"),  # self.cookiejar.save()
    ("cookies.py", 1350, "save"),        # with self.open(filename, write=True) as f:
    (None, 141, "__enter__"),            # contextlib.py: return next(self.gen)
    ("cookies.py", 1305, "open"),        # with open(file, 'w' if write else 'r', ...) as f:
)


def save_failure_text(error):
    """The traceback of the OSError that open(FILE, "w") raised in close(); the last line is
    Python's for the exception ("[Errno 13] Permission denied: 'FILE'")."""
    frames = "".join(
        f'  File "{"contextlib.py" if module is None else os.path.join("yt_dlp", module)}", '
        f"line {line}, in {function}\n" for module, line, function in SAVE_TRACEBACK)
    return ("Traceback (most recent call last):\n" + frames
            + f"{type(error).__name__}: {error}\n"
            + f"[PYI-{os.getpid()}:ERROR] Failed to execute script '__main__' due to unhandled "
              "exception!\n")


class Cookies:
    """The call's cookies: loaded before the video's work, saved into the --cookies file when the
    call ends."""

    def __init__(self, argv, scenario):
        self.argv = argv
        self.cookie_file, browser_choice = cookie_options(argv)
        # An empty --cookies-from-browser is none (`if opts.cookiesfrombrowser:`, __init__.py:395).
        self.browser_choice = parse_browser_choice(browser_choice) if browser_choice else None
        self.known_profiles = scenario.get("browserProfiles", [])
        self.rewrite_seconds = float(scenario.get("cookieRewriteSeconds", COOKIE_REWRITE_SECONDS))
        self.jar = None

    def given(self):
        return self.cookie_file is not None or self.browser_choice is not None

    def load(self):
        """Loads the jar as the extractor's first look at it does; a jar that cannot be loaded
        ends the call as yt-dlp does, the loading done and reported twice when there is a file to
        save into."""
        if not self.given():
            return
        try:
            self.jar = load_cookies(self.argv, self.cookie_file, self.browser_choice, self.known_profiles)
        except CookieLoadFailure as failure:
            sys.stdout.flush()
            sys.stderr.write(f"ERROR: {failure}\n")
            sys.stderr.flush()
            if self.cookie_file is not None:
                try:
                    load_cookies(self.argv, self.cookie_file, self.browser_choice, self.known_profiles)
                except CookieLoadFailure as again:
                    sys.stdout.flush()
                    sys.stderr.write(f"ERROR: {again}\n")
            sys.exit(1)
        youtube_initialize(self.jar)

    def close(self, exit_code):
        """Ends the call: saves the jar into the --cookies file first (truncated, then written
        after a while); a file that cannot be written ends it with the traceback, exit code 1."""
        sys.stdout.flush()
        sys.stderr.flush()
        if self.jar is not None and self.cookie_file is not None:
            path = expand_path(self.cookie_file)
            try:
                if not file_writable(path):
                    raise PermissionError(13, "Permission denied", path)
                with open(path, "w", encoding="utf-8") as f:
                    f.flush()
                    time.sleep(self.rewrite_seconds)
                    f.write(cookie_file_text(self.jar))
            except OSError as error:
                sys.stderr.write(save_failure_text(error))
                sys.stderr.flush()
                sys.exit(1)
        sys.exit(exit_code)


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


def finish(action, template=None, cookies=None):
    """Performs an action's files, output, wait and exit code (after saving the cookies, as
    yt-dlp's close() does). A call that hangs is one killed mid-download: its media files stay
    partial, under yt-dlp's ".part" names, and its cookies are not saved."""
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
    if cookies is not None:
        cookies.close(int(action.get("exitCode", 0)))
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
    # --cookies-from-browser is checked with the other options, before anything is done.
    browser = cookie_options(argv)[1]
    if browser:
        parse_browser_choice(browser)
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
    # The cookies are loaded as the extractor starts, before anything else is done for the video.
    cookies = Cookies(argv, read_scenario())
    cookies.load()
    action = failure_action(action_for(kind, earlier), argv)

    template = option_value(argv, "--output", "-o") or "%(title)s [%(id)s].%(ext)s"
    # A live stream is skipped by "--match-filter !is_live" before anything is printed or written:
    # the call succeeds with no files.
    if action.get("live") and "!is_live" in (option_value(argv, "--match-filter") or ""):
        print(f"[download] {action.get('title', 'NA')} does not pass filter (!is_live), skipping ..")
        cookies.close(0)
    print_to_files(argv, action)
    if kind == "metadata" and "video" in action:
        write_info_json(action, template, argv)
    finish(action, template, cookies)


if __name__ == "__main__":
    main()
