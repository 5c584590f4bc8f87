#!/usr/bin/env python3
"""tessaro-clip.exe --get-tools under wine: a copy of the laid-out program (hard links into
stage/bin) with an empty tools\\ folder fetches every tool from a release server on loopback
(tests/support/release-server.py, named to the program with TESSARO_TOOLS_MIRROR), as a Windows
user's first run does from the official releases:

- yt-dlp.exe as it stands, listed in SHA2-256SUMS beside the other builds;
- deno.exe from deno-x86_64-pc-windows-msvc.zip, whose .sha256sum is PowerShell's Get-FileHash
  listing, as Deno publishes it for Windows;
- ffmpeg.exe and ffprobe.exe from ffmpeg-master-latest-win64-gpl.zip, under the archive's
  ffmpeg-master-latest-win64-gpl\\bin\\ folder, listed in checksums.sha256.

The zips are made here, deflated as the real ones are, from the fake yt-dlp.exe and the real
Windows Deno, ffmpeg and ffprobe of the windows_tools fixture. Afterwards tools\\ holds exactly the
four programs, each byte for byte the one served, no hidden download or unpacked file, and
tessaro-clip.exe --tools finds all four working. Before that, a server whose SHA2-256SUMS does not
match yt-dlp.exe makes the command fail with the program's message and leave tools\\ empty, and
in a console (a terminal, under wine) the messages show as written, "…" included.

Deno needs bcryptprimitives.dll, a system DLL that wine 8 lacks: the test's own wine prefix gets
process_prng.cpp's stand-in in its system32, where Windows keeps the real one, so that tools\\
holds only what the program put there."""

import hashlib
import os
import re
import select
import shutil
import subprocess
import sys
import time
import zipfile

import wine_support as ws

# Generous: the machine may be busy, wine starts slowly, and the downloads and the check of each
# tool all run under it.
DEADLINE = 600
TOOLS = ("yt-dlp", "ffmpeg", "ffprobe", "deno")
YT_DLP = "yt-dlp/yt-dlp/releases/latest/download/"
DENO = "denoland/deno/releases/latest/download/"
FFMPEG = "BtbN/FFmpeg-Builds/releases/latest/download/"
DENO_ZIP = "deno-x86_64-pc-windows-msvc.zip"
FFMPEG_ZIP = "ffmpeg-master-latest-win64-gpl.zip"

failures = ws.failures
check = ws.check


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def same_bytes(a, b):
    with open(a, "rb") as first, open(b, "rb") as second:
        while True:
            x, y = first.read(1 << 20), second.read(1 << 20)
            if x != y:
                return False
            if not x:
                return True


def sources():
    """The programs the releases hold: {tool: path}."""
    helpers = os.path.join(ws.build_dir(), "tests", "bin")
    found = {"yt-dlp": os.path.join(helpers, "yt-dlp.exe")}
    for tool in ("ffmpeg", "ffprobe", "deno"):
        found[tool] = os.path.join(ws.windows_tools_dir(), tool + ".exe")
    return found


def make_zip(path, members):
    """A zip as the releases are: deflated, the members at the paths given ({path in zip: file}),
    folders as entries of their own."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
        folders = sorted({name.rsplit("/", 1)[0] + "/" for name in members if "/" in name})
        for folder in folders:
            archive.writestr(folder, b"")
        for name, source in members.items():
            if isinstance(source, bytes):
                archive.writestr(name, source)
            else:
                archive.write(source, name)


def make_releases(folder, tools, wrong_yt_dlp_checksum=False):
    """The release files in FOLDER (release-server.py serves them by name) with their checksum
    files in each project's own format."""
    os.makedirs(folder)
    yt_dlp = os.path.join(folder, "yt-dlp.exe")
    shutil.copy2(tools["yt-dlp"], yt_dlp)
    listed = sha256_of(yt_dlp)
    if wrong_yt_dlp_checksum:
        listed = hashlib.sha256(b"another build of yt-dlp.exe").hexdigest()
    # The other builds' lines around it, as in the real file.
    other = hashlib.sha256(b"yt-dlp for Linux").hexdigest()
    with open(os.path.join(folder, "SHA2-256SUMS"), "w", newline="\n") as f:
        f.write(f"{other}  yt-dlp\n{listed}  yt-dlp.exe\n{other}  yt-dlp_linux\n"
                f"{other}  yt-dlp_x86.exe\n")
    if wrong_yt_dlp_checksum:
        return

    deno_zip = os.path.join(folder, DENO_ZIP)
    make_zip(deno_zip, {"deno.exe": tools["deno"]})
    # Get-FileHash | Format-List on the release machine: upper-case hex, Windows line ends.
    with open(deno_zip + ".sha256sum", "w", newline="") as f:
        f.write("\r\nAlgorithm : SHA256\r\n"
                f"Hash      : {sha256_of(deno_zip).upper()}\r\n"
                f"Path      : D:\\a\\deno\\deno\\target\\release\\{DENO_ZIP}\r\n\r\n\r\n")

    ffmpeg_zip = os.path.join(folder, FFMPEG_ZIP)
    top = FFMPEG_ZIP[: -len(".zip")]
    make_zip(ffmpeg_zip, {f"{top}/LICENSE.txt": b"GNU GENERAL PUBLIC LICENSE\n",
                          f"{top}/bin/ffmpeg.exe": tools["ffmpeg"],
                          f"{top}/bin/ffprobe.exe": tools["ffprobe"],
                          f"{top}/doc/ffmpeg.html": b"<html></html>\n"})
    with open(os.path.join(folder, "checksums.sha256"), "w", newline="\n") as f:
        f.write(f"{other}  ffmpeg-master-latest-linux64-gpl.tar.xz\n"
                f"{sha256_of(ffmpeg_zip)}  {FFMPEG_ZIP}\n"
                f"{other}  ffmpeg-master-latest-win64-lgpl.zip\n")


class ReleaseServer:
    """release-server.py serving FOLDER on loopback; ends when the test lets go of it."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(ws.source_dir(), "tests", "support", "release-server.py"),
             folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.base = f"http://127.0.0.1:{self.process.stdout.readline().strip()}/"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()
        self.process.wait(timeout=60)


class Program:
    """A copy of the laid-out program (hard links) with an empty tools folder."""

    def __init__(self, root):
        self.bin = os.path.join(root, "program")
        subprocess.run(["cp", "-al", ws.staged_bin(), self.bin], check=True)
        self.exe = os.path.join(self.bin, "tessaro-clip.exe")
        self.tools = os.path.join(self.bin, "tools")
        shutil.rmtree(self.tools, ignore_errors=True)
        os.makedirs(self.tools)

    @staticmethod
    def environment(mirror):
        env = {"TESSARO_TOOLS_MIRROR": mirror}
        # Wine's WinHTTP takes a proxy from these, which Qt would then ask for loopback too.
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                     "ALL_PROXY"):
            env[name] = None
        return env

    def run(self, arguments, mirror=None):
        result = ws.run(self.exe, arguments, timeout=DEADLINE, env=self.environment(mirror))
        return (result.returncode, result.stdout.replace("\r\n", "\n"),
                result.stderr.replace("\r\n", "\n"))

    def run_in_console(self, arguments, mirror=None):
        """Runs the program on a terminal, which wine makes its console; returns the exit status
        and the text the console showed, its lines joined (wine's console wraps them at its
        width and moves the cursor over spaces)."""
        master, slave = os.openpty()
        process = subprocess.Popen(["wine", self.exe, *arguments],
                                   env=ws.environment(self.environment(mirror)), stdin=slave,
                                   stdout=slave, stderr=slave, start_new_session=True)
        os.close(slave)
        shown = bytearray()
        deadline = time.monotonic() + DEADLINE
        try:
            while time.monotonic() < deadline:
                ready, _, _ = select.select([master], [], [], 1)
                if not ready:
                    if process.poll() is not None:
                        break
                    continue
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # EIO: the terminal's last user has gone
                    break
                if not chunk:
                    break
                shown.extend(chunk)
            code = process.wait(timeout=max(1, deadline - time.monotonic()))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(master)
        text = shown.decode("utf-8", "replace")
        text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
        text = re.sub(r"\x1b\[[?0-9;]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text)
        return code, text.replace("\r", "").replace("\n", "")

    def listing(self):
        return sorted(os.listdir(self.tools))


def wrong_checksum_fails_and_leaves_nothing(root, program, tools):
    releases = os.path.join(root, "wrong-checksum")
    make_releases(releases, tools, wrong_yt_dlp_checksum=True)
    message = ("error: yt-dlp was not installed: the download does not match its published "
               "checksum; try again later.")
    with ReleaseServer(releases) as server:
        code, out, err = program.run(["--get-tools"], mirror=server.base)
        check(code != 0, f"a wrong checksum: exit {code}")
        check(err.endswith(message + "\n"), f"a wrong checksum: error output {err!r}")
        check(out == "", f"a wrong checksum: standard output {out!r}")
        check(program.listing() == [], f"a wrong checksum left {program.listing()} in tools\\")

        # The same in a console, which takes the text as UTF-16: "…" is "…", not the ANSI
        # code page's byte in the console's own (OEM) one.
        code, shown = program.run_in_console(["--get-tools"], mirror=server.base)
        check(code != 0, f"a wrong checksum in a console: exit {code}")
        check("Downloading yt-dlp… 100%" in shown and message in shown,
              f"a wrong checksum: the console shows {shown!r}")
        check(program.listing() == [], f"a wrong checksum left {program.listing()} in tools\\")


def every_tool_is_fetched(root, program, tools):
    releases = os.path.join(root, "releases")
    make_releases(releases, tools)
    with ReleaseServer(releases) as server:
        code, out, err = program.run(["--get-tools"], mirror=server.base)
    if not check(code == 0, f"--get-tools: exit {code}\nstdout: {out}\nstderr: {err}"):
        return
    check(out == "Every tool is in place and working.\n", f"--get-tools: standard output {out!r}")
    # (The ellipsis after the label comes in the ANSI code page, which wine's and Windows' differ
    # in: only the rest of the line is compared.)
    lines = err.splitlines()
    for label in ("yt-dlp", "Deno", "FFmpeg"):
        check(any(line.startswith(f"Downloading {label}") and line.endswith(" 100%")
                  for line in lines), f"--get-tools: no end of {label}'s download in {err!r}")
    wanted = sorted(tool + ".exe" for tool in TOOLS)
    check(program.listing() == wanted, f"tools\\ holds {program.listing()}, not {wanted}")
    for tool in TOOLS:
        installed = os.path.join(program.tools, tool + ".exe")
        if os.path.isfile(installed):
            check(same_bytes(installed, tools[tool]),
                  f"tools\\{tool}.exe is not the {tool} the release holds")

    code, out, err = program.run(["--tools"])
    ws.check_tools_listing(code, out, err, program.tools)


def main():
    ws.require_wine()
    tools = sources()
    bcrypt_primitives = os.path.join(ws.build_dir(), "tests", "bin", "bcryptprimitives.dll")
    missing = [path for path in (os.path.join(ws.staged_bin(), "tessaro-clip.exe"),
                                 bcrypt_primitives, *tools.values()) if not os.path.exists(path)]
    if missing:
        sys.exit("missing (run scripts/build-windows, and the windows_tools test): "
                 + ", ".join(missing))
    ws.prepare_prefix()
    with ws.scratch_folder("get-tools") as root, ws.private_prefix(root) as prefix:
        shutil.copy2(bcrypt_primitives, os.path.join(prefix, "drive_c", "windows", "system32"))
        program = Program(root)
        wrong_checksum_fails_and_leaves_nothing(root, program, tools)
        every_tool_is_fetched(root, program, tools)
        if failures:
            print(f"{len(failures)} checks failed")
            sys.exit(1)
    print("tessaro-clip.exe --get-tools: all checks passed")


if __name__ == "__main__":
    main()
