#!/usr/bin/env python3
"""tessaro-clip.exe under wine as a Windows user runs it: the laid-out program (stage/bin) copied
into a folder of the test's own, its tools\\ holding the fake yt-dlp.exe (fake_yt_dlp.cpp) and
the real Windows ffmpeg.exe, ffprobe.exe and deno.exe (the windows_tools fixture). Only the
network half of yt-dlp is faked: the media it "downloads" are made here beforehand with Debian's
ffmpeg, and every clip is cut by the Windows ffmpeg and checked with Debian's ffprobe.

- --help, --version, and --tools with the four tools as Windows paths; the messages in the user's
  display language (German here) where there is a translation;
- real clips, with and without embedded subtitles, the saved path on standard output, nothing
  left in the temp folder or beside the clip; a second run takes the source from the cache;
- Ctrl+C while ffmpeg.exe encodes: exit status 130, the encode ended, no work folder, no clip.

The program keeps its cache in the prefix user's %LOCALAPPDATA% and its work folders in %TEMP%,
which wine takes from the prefix, not from the environment; other tests share that prefix. So
each run of this test clips a video id of its own, removes that id's cache entries afterwards,
and checks the work folders its runs used by the paths they handed to yt-dlp."""

import json
import os
import random
import re
import shutil
import signal
import string
import subprocess
import sys
import threading

import fetch_windows_tools
import wine_support as ws

# Generous: the machine may be busy, and wine starts slowly.
DEADLINE = 180
TITLE = "A Song for the Clip"

failures = ws.failures
check = ws.check


linux_path = ws.linux_path


def lines_of(text):
    """Windows' line ends as "\n"; a carriage return left anywhere else stays to be seen."""
    return text.replace("\r\n", "\n")


def display_version():
    with open(os.path.join(ws.source_dir(), "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r'set\(TESSARO_DISPLAY_VERSION "([^"]+)"\)', f.read()).group(1)


def make_media(path, seconds, size, video=True, audio=True):
    """A source as the video service serves it, made with Debian's ffmpeg: H.264 and AAC."""
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y"]
    if video:
        args += ["-f", "lavfi", "-i", f"testsrc2=size={size}:rate=25:duration={seconds}"]
    if audio:
        args += ["-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}"]
    if video:
        args += ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"]
    if audio:
        args += ["-c:a", "aac", "-b:a", "64k"]
    subprocess.run(args + [path], check=True, stdin=subprocess.DEVNULL, timeout=300)


def probe(path):
    """Codec names of the file's streams and its duration, from Debian's ffprobe."""
    result = subprocess.run(["ffprobe", "-v", "error", "-show_streams", "-show_format", "-of",
                             "json", path], capture_output=True, text=True, timeout=60)
    info = json.loads(result.stdout or "{}")
    codecs = [stream.get("codec_name") for stream in info.get("streams", [])]
    return codecs, float(info.get("format", {}).get("duration", "nan"))


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class Program:
    """A copy of the laid-out program in a folder of the test's own, with its tools folder."""

    def __init__(self, root):
        self.bin = os.path.join(root, "program")
        # tessaro-clip.exe needs no QML; the tools folder is the test's.
        shutil.copytree(ws.staged_bin(), self.bin, copy_function=link_or_copy,
                        ignore=shutil.ignore_patterns("qml", "tools"))
        self.exe = os.path.join(self.bin, "tessaro-clip.exe")
        self.tools = os.path.join(self.bin, "tools")
        os.makedirs(self.tools)
        helpers = os.path.join(ws.build_dir(), "tests", "bin")
        shutil.copy2(os.path.join(helpers, "yt-dlp.exe"), self.tools)
        for name in ("ffmpeg.exe", "ffprobe.exe", "deno.exe"):
            link_or_copy(os.path.join(ws.windows_tools_dir(), name),
                         os.path.join(self.tools, name))
        # wine 8 has no bcryptprimitives.dll, which Deno needs (process_prng.cpp).
        shutil.copy2(os.path.join(helpers, "bcryptprimitives.dll"), self.tools)
        # The fake copies its fixtures from here: the media made for the test.
        self.media = os.path.join(root, "media")
        os.makedirs(self.media)
        with open(os.path.join(self.tools, "yt-dlp.source-dir"), "w", encoding="utf-8") as f:
            f.write(ws.windows_path(self.media) + "\n")

    def set_scenario(self, scenario):
        with open(os.path.join(self.tools, "yt-dlp.scenario.json"), "w", encoding="utf-8") as f:
            json.dump(scenario, f)

    def forget_calls(self):
        for name in ("yt-dlp.log", "yt-dlp.kinds.log"):
            path = os.path.join(self.tools, name)
            if os.path.exists(path):
                os.remove(path)

    def calls(self):
        path = os.path.join(self.tools, "yt-dlp.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def kinds(self):
        path = os.path.join(self.tools, "yt-dlp.kinds.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]

    def run(self, arguments, env=None):
        result = ws.run(self.exe, arguments, timeout=DEADLINE, env=env)
        return result.returncode, lines_of(result.stdout), lines_of(result.stderr)

    def tool_processes(self):
        """Command lines of processes started from this copy's tools folder (wine shows a
        Windows program's command line in Linux's process table)."""
        marker = (ws.windows_path(self.tools) + "\\").encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    line = f.read()
            except OSError:
                continue
            if line.startswith(marker):
                found.append(line.replace(b"\0", b" ").decode("utf-8", "replace"))
        return found


def output_template(call):
    options = call[: call.index("--")] if "--" in call else call
    return options[options.index("--output") + 1]


def work_folders_of(program):
    """The temp folders the program's yt-dlp calls wrote into (work folders and the subtitle
    listing's folder), as Linux paths; yt-dlp reads "%%" in them as "%"."""
    folders = set()
    for call in program.calls():
        template = output_template(call).replace("%%", "%")
        folders.add(linux_path(template.rsplit("\\", 1)[0]))
    return sorted(folders)


def check_nothing_left(program, out, case, clips):
    for folder in work_folders_of(program):
        check(not os.path.exists(folder), f"{case}: the work folder {folder} is left")
        check(not os.path.exists(folder + ".lock"), f"{case}: the lock of {folder} is left")
    left = sorted(os.listdir(out)) if os.path.isdir(out) else []
    check(left == sorted(clips), f"{case}: the output folder holds {left}, not {clips}")


def vtt_formats(code, name):
    return [{"ext": "vtt", "url": f"https://example.invalid/api/timedtext?lang={code}",
             "name": name}]


def metadata(video_id):
    """The metadata call: manual English and German, automatic English."""
    info = {"id": video_id,
            "subtitles": {"de": vtt_formats("de", "German"), "en": vtt_formats("en", "English")},
            "automatic_captions": {"en": vtt_formats("en", "English")}}
    return {"files": [{"name": "metadata.info.json", "text": json.dumps(info)}]}


def english_subtitles():
    return {"files": [{"fields": {"ext": "en.vtt"},
                       "text": "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n"}]}


def download(files):
    """Separate formats as yt-dlp fetches them, progress as its template prints it (the
    percentage right-aligned), and the title through --print-to-file."""
    return {"title": TITLE, "stdout": ["clip-progress:  5.0%", "clip-progress: 62.5%",
                                       "clip-progress:100.0%"], "files": files}


def test_help_version_tools(program):
    code, out, err = program.run(["--help"])
    check(code == 0 and out.startswith("Usage: tessaro-clip [options] URL\n"),
          f"--help: exit {code}, {out[:200]!r} {err!r}")
    # The user's Windows display language (wine takes it from LANG) when there is a translation.
    for lang, problem in (("de_DE.UTF-8", "Die URL des Videos fehlt."),
                          ("C.UTF-8", "Missing the video URL.")):
        code, out, err = program.run(["-e", "10"], env={"LANG": lang, "LC_ALL": lang,
                                                        "LANGUAGE": None})
        check(code == 2 and err.startswith(f"tessaro-clip: {problem}\n"),
              f"language of {lang}: exit {code}, {err!r}")
    code, out, err = program.run(["--version"])
    check(code == 0 and out == f"tessaro-clip {display_version()}\n",
          f"--version: exit {code}, {out!r} {err!r}")

    code, out, err = program.run(["--tools"])
    rows = ws.check_tools_listing(code, out, err, program.tools)
    pinned_deno = next(version for package, version, _, program_name
                       in fetch_windows_tools.TOOLS if program_name == "deno.exe")
    states = {row[0]: row[1] for row in rows}
    check(re.fullmatch(r"\d{4}\.\d{2}\.\d{2}, 0 days old", states.get("yt-dlp", "")),
          f"--tools: yt-dlp is {states.get('yt-dlp')!r}")
    check(states.get("deno", "").startswith(pinned_deno), f"--tools: deno is {states.get('deno')!r}")


def test_real_clips(program, root, video_id):
    make_media(os.path.join(program.media, "video.mp4"), 5, "320x240", audio=False)
    make_media(os.path.join(program.media, "audio.m4a"), 5, None, video=False)
    files = [{"fields": {"format_id": "137", "ext": "mp4"}, "fixture": "video.mp4"},
             {"fields": {"format_id": "140", "ext": "m4a"}, "fixture": "audio.m4a"}]
    url = f"https://www.youtube.com/watch?v={video_id}"
    ffmpeg = ws.windows_path(os.path.join(program.tools, "ffmpeg.exe"))

    # (case, subtitle options, the calls yt-dlp gets, the clip's streams)
    cases = [
        ("without subtitles", [], ["download"], ["h264", "aac"]),
        ("with English subtitles", ["--subs", "en"], ["metadata", "download", "subtitles-manual"],
         ["h264", "aac", "webvtt"]),
    ]
    for case, subtitle_options, kinds, codecs in cases:
        out = os.path.join(root, case.replace(" ", "-"))
        # Each case downloads: the cache entry of the one before goes.
        remove_cache_entries(video_id)
        program.forget_calls()
        program.set_scenario({"download": download(files), "metadata": metadata(video_id),
                              "subtitles-manual": english_subtitles()})
        code, stdout, stderr = program.run(["-s", "0:01", "-e", "0:03", "-o", ws.windows_path(out)]
                                           + subtitle_options + [url])
        clip = f"{video_id}_1-3.mkv"
        if not check(code == 0, f"{case}: exit {code}\n{stderr}"):
            continue
        check(stdout == ws.windows_path(os.path.join(out, clip)) + "\n",
              f"{case}: standard output {stdout!r}")
        check(program.kinds() == kinds, f"{case}: yt-dlp calls {program.kinds()}")
        check(all(call[call.index("--ffmpeg-location") + 1] == ffmpeg for call in program.calls()),
              f"{case}: yt-dlp is not pointed at {ffmpeg}: {program.calls()}")
        found, duration = probe(os.path.join(out, clip))
        check(found == codecs, f"{case}: streams {found}")
        check(abs(duration - 2.0) < 0.3, f"{case}: {duration} s long")
        lines = stderr.split("\n")
        # Not a console: a line per status change; the title came from the title file, which
        # yt-dlp ends with Windows' line end.
        check("Downloading" in lines and f"Cutting 0%  {TITLE}" in lines
              and f"Completed 100%  {TITLE}" in lines and "\r" not in stderr,
              f"{case}: progress {stderr!r}")
        check_nothing_left(program, out, case, [clip])

    # The source of the last case is in the cache: the same clip again is cut from it.
    out = os.path.join(root, "with-English-subtitles")
    program.forget_calls()
    code, stdout, stderr = program.run(["-s", "0:01", "-e", "0:03", "-o", ws.windows_path(out),
                                        url])
    again = f"{video_id}_1-3_1.mkv"
    if check(code == 0, f"again from the cache: exit {code}\n{stderr}"):
        check(stdout == ws.windows_path(os.path.join(out, again)) + "\n",
              f"again from the cache: standard output {stdout!r}")
        check(program.kinds() == [], f"again from the cache: yt-dlp calls {program.kinds()}")
        found, duration = probe(os.path.join(out, again))
        check(found == ["h264", "aac"] and abs(duration - 2.0) < 0.3,
              f"again from the cache: {found}, {duration} s")
        check_nothing_left(program, out, "again from the cache", [f"{video_id}_1-3.mkv", again])


def test_ctrl_c_while_encoding(program, root, video_id):
    # A minute of larger video: the Windows ffmpeg takes several seconds to encode it.
    make_media(os.path.join(program.media, "long.mp4"), 60, "640x360")
    program.forget_calls()
    program.set_scenario({"download": download(
        [{"fields": {"format_id": "18", "ext": "mp4"}, "fixture": "long.mp4"}])})
    out = os.path.join(root, "stopped")
    process = ws.start(program.exe, ["-e", "60", "-o", ws.windows_path(out),
                                     f"https://www.youtube.com/watch?v={video_id}"],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    err = bytearray()

    def read_stderr():
        while chunk := os.read(process.stderr.fileno(), 65536):
            err.extend(chunk)

    reader = threading.Thread(target=read_stderr, daemon=True)
    reader.start()
    try:
        ws.wait_for(lambda: b"Cutting 0%" in err and any(
            "\\ffmpeg.exe " in line and " -progress " in line
            for line in program.tool_processes()), DEADLINE, "ffmpeg.exe encoding the clip")
        # wine hands SIGINT to the program as the console's Ctrl+C (CTRL_C_EVENT), as a
        # terminal's Ctrl+C reaches it on Windows.
        os.kill(process.pid, signal.SIGINT)
        code = process.wait(timeout=DEADLINE)
        reader.join(timeout=DEADLINE)
        stdout = process.stdout.read()
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    stderr = lines_of(err.decode("utf-8", "replace"))
    check(code == 130, f"Ctrl+C: exit {code}\n{stderr}")
    check(stdout == b"", f"Ctrl+C: standard output {stdout!r}")
    check("error:" not in stderr, f"Ctrl+C: {stderr!r}")
    # The program ends its tools before it ends; wine may take a moment to remove them.
    try:
        ws.wait_for(lambda: not program.tool_processes(), 30, "the tools to end")
    except AssertionError:
        check(False, f"Ctrl+C: tools still running {program.tool_processes()}")
    check_nothing_left(program, out, "Ctrl+C", [])


def cache_folders():
    users = os.path.join(ws.prefix(), "drive_c", "users")
    profiles = [os.path.join(users, name) for name in os.listdir(users) if name != "Public"]
    return [os.path.join(profile, "AppData", "Local", "Morvane", "Tessaro", "cache")
            for profile in profiles]


def remove_cache_entries(video_id):
    """This test's entries of the shared prefix's source cache (sources\\ID-QUALITY and their
    locks); other tests' entries stay."""
    for cache in cache_folders():
        for sub in ("sources", "source-locks"):
            folder = os.path.join(cache, sub)
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                if name.startswith(video_id + "-"):
                    path = os.path.join(folder, name)
                    if os.path.isdir(path):
                        shutil.rmtree(path, ignore_errors=True)
                    else:
                        os.remove(path)


def main():
    ws.require_wine()
    for tool in ("ffmpeg", "ffprobe"):
        if not shutil.which(tool):
            ws.skip(f"Debian's {tool} is not installed (the test makes its media and checks its "
                    "clips with it)")
    missing = [path for path in (
        os.path.join(ws.staged_bin(), "tessaro-clip.exe"),
        os.path.join(ws.build_dir(), "tests", "bin", "yt-dlp.exe"),
        os.path.join(ws.build_dir(), "tests", "bin", "bcryptprimitives.dll"),
        *(os.path.join(ws.windows_tools_dir(), name)
          for name in ("ffmpeg.exe", "ffprobe.exe", "deno.exe"))) if not os.path.exists(path)]
    if missing:
        sys.exit("missing (run scripts/build-windows, and the windows_tools test): "
                 + ", ".join(missing))

    # Video ids of this run's own (one per source), so that no source cached by another run
    # is taken.
    video_ids = ["".join(random.choice(string.ascii_letters + string.digits + "_-")
                         for _ in range(11)) for _ in range(2)]
    with ws.scratch_folder("clip-command") as root:
        program = Program(root)
        try:
            test_help_version_tools(program)
            test_real_clips(program, root, video_ids[0])
            test_ctrl_c_while_encoding(program, root, video_ids[1])
        finally:
            for video_id in video_ids:
                remove_cache_entries(video_id)
        if failures:
            print(f"{len(failures)} checks failed")
            sys.exit(1)
    print("tessaro-clip.exe: all checks passed")


if __name__ == "__main__":
    main()
