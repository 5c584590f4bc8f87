#!/usr/bin/env python3
"""Windows' own forms of what the program does on every system, under wine, with the laid-out
program (stage/bin) and a stand-in tool (tool-sleeper.exe as yt-dlp.exe, ffmpeg.exe, ffprobe.exe
and deno.exe) that hangs on every call but the version one, after starting a child of its own:

- the tools end with the program, however it ends: a tessaro-clip.exe killed hard takes its
  download and the download's own child with it (the job object of tool_process.cpp);
- a stop ends a tool with everything it started: a tessaro-clip.exe stopped with Ctrl+C while its
  download hangs ends the download and its child (the run's own job), whose open file no longer
  keeps the work folder from going, and ends with 130;
- the sweep of dead work folders at start leaves a live run's folder and lock alone and removes
  a killed run's (QLockFile's Windows form);
- the per-user folders: the remembered output folder is read from HKCU\\Software\\Morvane\\Tessaro,
  the source cache lives in %LOCALAPPDATA%\\Morvane\\Tessaro\\cache, and an install folder that
  cannot be written has its per-user tools folder in %LOCALAPPDATA%\\Morvane\\Tessaro\\tools;
- a notification is a balloon from the program's icon in wine's notification area, and a click on
  it brings the window back (notification_check.exe, beside a copy of the program).

Each copy of the program runs from a folder of its own (hard links into stage/bin), so that its
processes are told apart by their command lines, which wine shows in Linux's process table. The
test has a wine prefix of its own, whose programs all get a virtual display: the notification
area needs one, and a prefix's first program decides the display for all that follow."""

import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import uuid

import wine_support as ws

URL = "https://www.youtube.com/watch?v=aaaaaaaaaaa"
TOOLS = ("yt-dlp", "ffmpeg", "ffprobe", "deno")
# Generous: the machine may be busy, and wine starts slowly.
DEADLINE = 120

failures = ws.failures
check = ws.check
# The test's virtual display, for every program it starts.
display = None


linux_path = ws.linux_path


def command_lines():
    """{Linux pid: command line, NULs as spaces} of every process now."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                raw = f.read()
        except OSError:
            continue
        found[int(entry)] = raw.replace(b"\0", b" ").decode("utf-8", "replace").strip()
    return found


class ProgramCopy:
    """A copy of the laid-out program in a folder of its own, with stand-in tools."""

    def __init__(self, root, name, sleeper):
        self.folder = os.path.join(root, name)
        self.bin = os.path.join(self.folder, "bin")
        shutil.copytree(ws.staged_bin(), self.bin, copy_function=os.link,
                        ignore=shutil.ignore_patterns("tools"))
        self.tools = os.path.join(self.bin, "tools")
        os.makedirs(self.tools)
        for tool in TOOLS:
            shutil.copy(sleeper, os.path.join(self.tools, tool + ".exe"))
        self.program = os.path.join(self.bin, "tessaro-clip.exe")
        self.output = os.path.join(self.folder, "clips")
        self.process = None
        self.stdout = self.stderr = None

    def start_clip(self, output=True):
        """Starts a clip whose download hangs; its output goes to files beside the copy."""
        arguments = ["-e", "5", URL]
        if output:
            arguments = ["-o", ws.windows_path(self.output)] + arguments
        self.stdout = open(os.path.join(self.folder, "stdout.txt"), "w")
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "w")
        self.process = ws.start(self.program, arguments, display=display, stdout=self.stdout,
                                stderr=self.stderr)

    def tool_processes(self):
        """Linux pids of this copy's tools (the download and its child)."""
        prefix = ws.windows_path(self.tools) + "\\"
        return sorted(pid for pid, line in command_lines().items() if line.startswith(prefix))

    def wait_for_download(self):
        """Waits until the hanging download and its child run; returns the run's work folder
        (from the download's --output) as a Linux path."""
        record = os.path.join(self.tools, "yt-dlp.exe.running")

        def both_up():
            try:
                with open(record) as f:
                    return len(f.read().split()) >= 2 and len(self.tool_processes()) >= 2
            except FileNotFoundError:
                return self.process.poll() is not None and self.fail_early()

        ws.wait_for(both_up, DEADLINE, f"the download of {self.folder} and its child to run")
        download = " ".join(command_lines()[pid] for pid in self.tool_processes())
        match = re.search(r"--output ([A-Za-z]:\\.*?\\yt-clip-[a-z0-9]{8})\\", download)
        if not match:
            raise AssertionError(f"no work folder in the download's command line: {download}")
        return linux_path(match.group(1))

    def fail_early(self):
        with open(self.stderr.name, encoding="utf-8", errors="replace") as f:
            said = f.read()
        raise AssertionError(f"tessaro-clip.exe ended ({self.process.returncode}) before its "
                             f"download ran: {said}")

    def kill_hard(self):
        """Ends the program as a crash or the task manager's "End process" would: no clean-up."""
        os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait(timeout=60)

    def close(self):
        if self.process and self.process.poll() is None:
            self.kill_hard()
        for pid in self.tool_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for stream in (self.stdout, self.stderr):
            if stream:
                stream.close()


def a_stop_ends_the_tool_with_its_children(scratch, sleeper):
    copy = ProgramCopy(scratch, "stopped", sleeper)
    try:
        copy.start_clip()
        work = copy.wait_for_download()
        # The download's child holds a file in the work folder open, as yt-dlp.exe's child does.
        check(os.path.isfile(os.path.join(work, "sleeper.part")),
              f"the download's child has its file in {work}")
        # wine hands SIGINT to the program as the console's Ctrl+C (CTRL_C_EVENT), which
        # tessaro-clip.exe answers with the stop a card's Stop makes.
        os.kill(copy.process.pid, signal.SIGINT)
        code = copy.process.wait(timeout=DEADLINE)
        check(code == 130, f"a stopped tessaro-clip.exe ends with 130, not {code}")
        wait_until_gone(copy, "the stopped download and its child to end")
        # The program ends only after it has removed the work folder, which it can only once the
        # child that held a file in it has ended with the stop.
        check(not os.path.exists(work) and not os.path.exists(work + ".lock"),
              f"the stopped run's work folder {work} and its lock are removed")
        with open(copy.stderr.name, encoding="utf-8", errors="replace") as f:
            said = f.read()
        check("error:" not in said, f"a stop says no error: {said!r}")
    finally:
        copy.close()


class Leftover:
    """A folder the test made where the programs sweep, removed at the end if still there."""

    def __init__(self, path):
        self.path = path

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


def wait_until_gone(copy, what):
    try:
        ws.wait_for(lambda: not copy.tool_processes(), DEADLINE, what)
        return True
    except AssertionError as error:
        running = [command_lines().get(pid, "?")[:120] for pid in copy.tool_processes()]
        return check(False, f"{error}; still running: {'; '.join(running)}")


def tools_end_with_the_program_and_dead_runs_are_swept(scratch, sleeper):
    first = ProgramCopy(scratch, "first", sleeper)
    second = ProgramCopy(scratch, "second", sleeper)
    third = ProgramCopy(scratch, "third", sleeper)
    copies = [first, second, third]
    try:
        first.start_clip()
        first_path = first.wait_for_download()
        temp = os.path.dirname(first_path)
        check(os.path.isdir(first_path), f"the first run's work folder {first_path} exists")

        # A dead run's folder without its lock, named to come after every real one: the sweep
        # goes through the folders in name order, so once it is gone the sweep has passed the
        # first run's folder too.
        marker = os.path.join(temp, "yt-clip-zzzzzzzz-" + uuid.uuid4().hex)
        os.makedirs(marker)
        open(os.path.join(marker, "left.part"), "w").close()
        copies.append(Leftover(marker))

        # The second program sweeps at start while the first one's download runs.
        second.start_clip()
        second.wait_for_download()
        ws.wait_for(lambda: not os.path.exists(marker), DEADLINE,
                    "the second program's sweep to remove a dead run's folder")
        check(os.path.isdir(first_path) and os.path.isfile(first_path + ".lock"),
              "a live run's work folder and lock survive another program's sweep")

        first.kill_hard()
        wait_until_gone(first, "the killed program's download and its child to end")
        check(os.path.isdir(first_path), "the killed run's folder stays until the next sweep")

        # The third program's sweep takes the killed run's folder and lock; the second, alive,
        # keeps its own.
        third.start_clip()
        third.wait_for_download()
        try:
            ws.wait_for(lambda: not os.path.exists(first_path)
                        and not os.path.exists(first_path + ".lock"), DEADLINE,
                        "the killed run's work folder and lock to be swept")
        except AssertionError as error:
            check(False, str(error))

        # A tool is in the job from its first instruction on; this one's child was started at
        # once, and both end with the program.
        second.kill_hard()
        third.kill_hard()
        wait_until_gone(second, "the second program's tools to end with it")
        wait_until_gone(third, "the third program's tools to end with it")
    finally:
        for copy in copies:
            copy.close()


def registry(*arguments):
    return ws.run("reg", list(arguments), timeout=120, display=display)


def per_user_folders(scratch, sleeper):
    local = ws.windows_user_folders()["local"]
    own = os.path.join(local, "Morvane", "Tessaro")

    # The remembered output folder comes from the registry: a run without -o makes the folder
    # stored there before it starts the download.
    copy = ProgramCopy(scratch, "remembered", sleeper)
    remembered = os.path.join(copy.folder, "remembered clips")
    # The prefix was copied from the run's own, where other tests ran clips.
    shutil.rmtree(os.path.join(own, "cache"), ignore_errors=True)
    registry("add", r"HKCU\Software\Morvane\Tessaro", "/v", "outputFolder", "/t", "REG_SZ", "/d",
             ws.windows_path(remembered), "/f")
    try:
        copy.start_clip(output=False)
        copy.wait_for_download()
        check(os.path.isdir(remembered), "the output folder remembered in "
              r"HKCU\Software\Morvane\Tessaro is the one a clip goes to")
        check(os.path.isdir(os.path.join(own, "cache")),
              r"the source cache is in %LOCALAPPDATA%\Morvane\Tessaro\cache")
    finally:
        copy.close()

    # An install folder the user cannot write: tools the program gets go to the user's own
    # folder, which is looked in first.
    install = os.path.join(scratch, "read-only", "bin")
    shutil.copytree(ws.staged_bin(), install, copy_function=os.link,
                    ignore=shutil.ignore_patterns("tools"))
    os.chmod(install, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP)
    try:
        listing = ws.run(os.path.join(install, "tessaro-clip.exe"), ["--tools"], timeout=DEADLINE,
                         display=display)
    finally:
        os.chmod(install, stat.S_IRWXU)
    expected = ("Tools are looked for in C:\\users\\" + os.path.basename(
        ws.windows_user_folders()["profile"]) + "\\AppData\\Local\\Morvane\\Tessaro\\tools, then in "
        + ws.windows_path(os.path.join(install, "tools")) + ".")
    check(expected in listing.stderr,
          f"a read-only install says its search order: {expected!r} in {listing.stderr!r}")


def notifications(scratch):
    folder = os.path.join(scratch, "notifications")
    shutil.copytree(ws.staged_bin(), folder, copy_function=os.link,
                    ignore=shutil.ignore_patterns("tools"))
    program = os.path.join(folder, "notification-check.exe")
    shutil.copy(os.environ["TESSARO_NOTIFICATION_CHECK"], program)
    result = ws.run(program, timeout=DEADLINE * 2, display=display)
    print(result.stdout, end="")
    check(result.returncode == 0 and "PASS: notifications" in result.stdout,
          f"notification_check.exe passes (exit {result.returncode}): {result.stderr[-2000:]}")


def main():
    ws.require_wine()
    sleeper = os.environ["TESSARO_TOOL_SLEEPER"]
    if not os.path.isfile(os.path.join(ws.staged_bin(), "tessaro-clip.exe")):
        ws.skip(f"no laid-out program in {ws.staged_bin()} (cmake --install the build first)")
    if not os.path.isfile(sleeper):
        sys.exit("tool-sleeper.exe is not built")
    ws.prepare_prefix()
    global display
    with ws.scratch_folder("windows-forms") as scratch, ws.private_prefix(scratch), \
            ws.virtual_display() as display:
        tools_end_with_the_program_and_dead_runs_are_swept(scratch, sleeper)
        a_stop_ends_the_tool_with_its_children(scratch, sleeper)
        per_user_folders(scratch, sleeper)
        notifications(scratch)
        if failures:
            # What the programs said, kept for a look.
            kept = scratch + ".failed"
            shutil.rmtree(kept, ignore_errors=True)
            for name in os.listdir(scratch):
                for said in ("stdout.txt", "stderr.txt"):
                    if os.path.isfile(os.path.join(scratch, name, said)):
                        os.makedirs(os.path.join(kept, name), exist_ok=True)
                        shutil.copy(os.path.join(scratch, name, said), os.path.join(kept, name))
            print(f"{len(failures)} check(s) failed; the programs' output is in {kept}")
            sys.exit(1)
    print("PASS: the Windows forms")


if __name__ == "__main__":
    main()
