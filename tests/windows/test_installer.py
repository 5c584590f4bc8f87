#!/usr/bin/env python3
"""The Windows installer (build-windows/packages/tessaro-<version>-win64.exe, made by
scripts/package-windows; this test makes nothing) under wine, as a user runs it: silently (/S),
without administrator rights, in a wine prefix of its own, since it changes the user's registry,
folders and Start menu and replaces the shell's link object (below).

- A 64-bit installer installs into %LOCALAPPDATA%\\Programs\\Tessaro: bin\\ with the program, its
  Qt and run-time DLLs, plugins and QML modules (all that CPack laid out for it), an empty
  bin\\tools\\, and Uninstall.exe; the installed tessaro-clip.exe runs from there with nothing else
  on the DLL path.
- The Start-menu shortcut "Tessaro!" points at bin\\tessaro.exe and is saved with the
  AppUserModelID that tessaro.exe gives itself (src/host/win/win_identity.h). wine's link object
  drops the properties it is given, so the test registers shortcut-spy.dll (shortcut_spy.cpp) as
  the link object: it wraps wine's and logs each saved shortcut with its committed properties.
- The uninstall entry in HKCU: name, publisher, version as people see it, icon, uninstall command.
- Installing again over the installation (as a newer version does) runs the installed uninstaller
  first, keeps the tools the program downloaded and ends with the same installation.
- Uninstall.exe /S removes the installation with the tools, the shortcuts and the uninstall entry,
  and leaves the user's settings (HKCU\\Software\\Morvane\\Tessaro) and cache
  (%LOCALAPPDATA%\\Morvane\\Tessaro) alone."""

import glob
import os
import re
import struct
import subprocess
import sys

import wine_support as ws

# Generous: the machine may be busy, and wine starts slowly.
DEADLINE = 120
SHELL_LINK = r"{00021401-0000-0000-C000-000000000046}"
APP_USER_MODEL_ID_KEY = "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3},5"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaro"
SETTINGS_KEY = r"HKCU\Software\Morvane\Tessaro"

failures = ws.failures
check = ws.check


def source_text(relative):
    with open(os.path.join(ws.source_dir(), relative), encoding="utf-8") as f:
        return f.read()


def display_version():
    """The version as people see it, from CMakeLists.txt."""
    return re.search(r'set\(TESSARO_DISPLAY_VERSION "([^"]+)"\)',
                     source_text("CMakeLists.txt")).group(1)


def app_user_model_id():
    return re.search(r'#define TESSARO_APPLICATION_ID "([^"]+)"',
                     source_text("src/app/support/application_id.h")).group(1)


def pe_machine(path):
    """The machine field of a Windows executable's PE header (0x8664: x64, 0x14c: x86)."""
    with open(path, "rb") as f:
        data = f.read(4096)
    (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise AssertionError(f"{path} is not a Windows executable")
    return struct.unpack_from("<H", data, pe_offset + 4)[0]


def shortcut_target(path):
    """The target path that a .lnk file's LinkInfo holds (the MS-SHLLINK format)."""
    with open(path, "rb") as f:
        data = f.read()
    header_size, = struct.unpack_from("<I", data, 0)
    flags, = struct.unpack_from("<I", data, 0x14)
    at = header_size
    if flags & 0x1:  # HasLinkTargetIDList
        id_list_size, = struct.unpack_from("<H", data, at)
        at += 2 + id_list_size
    if not flags & 0x2:  # HasLinkInfo
        return None
    info = data[at:]
    info_header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from(
        "<IIIIII", info, 4)
    if not info_flags & 0x1:  # VolumeIDAndLocalBasePath
        return None

    def text(offset, wide):
        if wide:
            end = offset
            while info[end:end + 2] != b"\0\0":
                end += 2
            return info[offset:end].decode("utf-16-le")
        return info[offset:info.index(b"\0", offset)].decode("latin-1")

    if info_header_size >= 0x24:
        base_wide, suffix_wide = struct.unpack_from("<II", info, 28)
        return text(base_wide, True) + text(suffix_wide, True)
    return text(base_offset, False) + text(suffix_offset, False)


def registry_values(env, key):
    """{name: data} of a registry key (wine's reg query), or None when there is no such key."""
    result = subprocess.run(["wine", "reg", "query", key], env=env, capture_output=True,
                            text=True, errors="replace", timeout=DEADLINE)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        found = re.match(r"^\s{4}(.+?)\s{4}(REG_\w+)\s{4}?(.*)$", line)
        if found:
            values[found.group(1)] = found.group(3)
    return values


def registry_add(env, key, name, data):
    subprocess.run(["wine", "reg", "add", key, "/v", name, "/d", data, "/f"], env=env,
                   check=True, capture_output=True, timeout=DEADLINE)


def files_under(folder):
    """Every file and folder under `folder`, as lower-case relative paths with "/"."""
    found = set()
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(root, name), folder).lower())
    return found


def saved_shortcuts(log):
    """[(Windows path, {property key: value})] of every shortcut the spy saw saved, in order."""
    saves = []
    if os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if fields[0] == "save":
                    saves.append((fields[1], dict(field.split("=", 1) for field in fields[2:])))
    return saves


def wait_for_prefix_idle(env):
    """Waits until every process in the prefix has ended (the uninstaller's copy included)."""
    subprocess.run(["wineserver", "-w"], env=env, timeout=DEADLINE)


def main():
    ws.require_wine()
    packages = os.path.join(ws.build_dir(), "packages")
    installers = sorted(glob.glob(os.path.join(packages, "tessaro-*-win64.exe")))
    if not installers:
        print(f"FAIL: no installer (tessaro-*-win64.exe) in {packages}: scripts/package-windows "
              "makes it")
        return 1
    installer = installers[-1]
    spy = os.environ.get("TESSARO_SHORTCUT_SPY", "")
    if not os.path.isfile(spy):
        print(f"FAIL: no shortcut-spy.dll at {spy!r} (the Windows build makes it)")
        return 1
    print(f"installer: {installer}")
    check(pe_machine(installer) == 0x8664, "the installer is a 64-bit program")

    with ws.scratch_folder("installer") as scratch:
        prefix = os.path.join(scratch, "prefix")
        log = os.path.join(scratch, "shortcuts.log")
        env = ws.environment({
            "WINEPREFIX": prefix,
            # No menu entries for the Linux desktop from the shortcuts the installer makes.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            # The installed program finds its DLLs beside itself, or not at all.
            "WINEPATH": None,
            "TESSARO_SHORTCUT_LOG": ws.windows_path(log),
        })
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        wait_for_prefix_idle(env)
        subprocess.run(["wine", "reg", "add", rf"HKLM\Software\Classes\CLSID\{SHELL_LINK}\InprocServer32",
                        "/ve", "/d", ws.windows_path(spy), "/f"],
                       env=env, check=True, capture_output=True, timeout=DEADLINE)

        users = os.path.join(prefix, "drive_c", "users")
        user = next(name for name in os.listdir(users) if name != "Public")
        windows_profile = f"C:\\users\\{user}"
        local = os.path.join(users, user, "AppData", "Local")
        roaming = os.path.join(users, user, "AppData", "Roaming")
        install = os.path.join(local, "Programs", "Tessaro")
        windows_install = windows_profile + r"\AppData\Local\Programs\Tessaro"
        start_menu = os.path.join(roaming, "Microsoft", "Windows", "Start Menu", "Programs", "Tessaro!")
        shortcut = os.path.join(start_menu, "Tessaro!.lnk")
        windows_shortcut = (windows_profile + r"\AppData\Roaming\Microsoft\Windows\Start Menu"
                            r"\Programs\Tessaro!\Tessaro!.lnk")

        # What the user has before: settings, and a cached source.
        registry_add(env, SETTINGS_KEY, "outputFolder", r"C:\Clips")
        cache = os.path.join(local, "Morvane", "Tessaro", "cache", "source.mkv")
        os.makedirs(os.path.dirname(cache))
        with open(cache, "w") as f:
            f.write("cached")

        def check_installed(when):
            bin_folder = os.path.join(install, "bin")
            for relative in ("Uninstall.exe", "bin/tessaro.exe", "bin/tessaro-clip.exe",
                             "bin/app.dll", "bin/Qt6Core.dll", "bin/qt.conf",
                             "bin/platforms/qwindows.dll", "bin/tls/qschannelbackend.dll",
                             "bin/qml/QtQuick/qmldir"):
                check(os.path.isfile(os.path.join(install, relative)),
                      f"{when}: {relative} is installed")
            # Everything CPack laid out for the installer is installed (empty folders too).
            laid_out = glob.glob(os.path.join(packages, "_CPack_Packages", "win64", "NSIS",
                                              os.path.basename(installer)[:-4]))
            if laid_out:
                missing = files_under(laid_out[0]) - files_under(install)
                check(not missing, f"{when}: installed all that was laid out; missing: "
                      f"{sorted(missing)[:10]}")
            check(os.path.isdir(os.path.join(bin_folder, "tools")),
                  f"{when}: bin\\tools exists")

            check(os.path.isfile(shortcut), f"{when}: the Start-menu shortcut {shortcut} exists")
            if os.path.isfile(shortcut):
                target = shortcut_target(shortcut)
                check((target or "").lower() == (windows_install + r"\bin\tessaro.exe").lower(),
                      f"{when}: the shortcut points at bin\\tessaro.exe (it points at {target})")
            saves = [properties for path, properties in saved_shortcuts(log)
                     if path.lower() == windows_shortcut.lower()]
            identity = saves[-1].get(APP_USER_MODEL_ID_KEY) if saves else None
            check(identity == app_user_model_id(),
                  f"{when}: the shortcut was saved last with the AppUserModelID "
                  f"{app_user_model_id()} (saves of it: {saves})")

            entry = registry_values(env, UNINSTALL_KEY)
            if check(entry is not None, f"{when}: the uninstall entry {UNINSTALL_KEY} exists"):
                expected = {
                    "DisplayName": "Tessaro!",
                    "Publisher": "Morvane",
                    "DisplayVersion": display_version(),
                    "DisplayIcon": windows_install + r"\bin\tessaro.exe",
                    "UninstallString": f'"{windows_install}\\Uninstall.exe"',
                }
                for name, value in expected.items():
                    check(entry.get(name, "").lower() == value.lower(),
                          f"{when}: uninstall entry {name} is {value!r} (it is {entry.get(name)!r})")

            result = subprocess.run(["wine", os.path.join(bin_folder, "tessaro-clip.exe"),
                                     "--version"], env=env, cwd=scratch, capture_output=True,
                                    text=True, errors="replace", timeout=DEADLINE)
            check(result.returncode == 0 and
                  result.stdout.strip() == f"tessaro-clip {display_version()}",
                  f"{when}: the installed tessaro-clip.exe --version prints "
                  f"'tessaro-clip {display_version()}' (exit {result.returncode}, "
                  f"stdout {result.stdout!r}, stderr {result.stderr[-500:]!r})")

        # A first installation.
        result = subprocess.run(["wine", installer, "/S"], env=env, capture_output=True,
                                text=True, errors="replace", timeout=DEADLINE * 2)
        check(result.returncode == 0, f"the installer exited {result.returncode}: {result.stderr[-500:]}")
        wait_for_prefix_idle(env)
        check_installed("installed")
        tools = os.path.join(install, "bin", "tools")
        check(os.path.isdir(tools) and not os.listdir(tools), "installed: bin\\tools is empty")

        # The same again over it, as a newer version installs: the installed uninstaller runs
        # first (it removes the entry, and this value with it), the downloaded tools stay.
        downloaded = os.path.join(tools, "yt-dlp.exe")
        with open(downloaded, "w") as f:
            f.write("downloaded by Get tools")
        registry_add(env, UNINSTALL_KEY, "LeftByTheTest", "1")
        result = subprocess.run(["wine", installer, "/S"], env=env, capture_output=True,
                                text=True, errors="replace", timeout=DEADLINE * 2)
        check(result.returncode == 0,
              f"the second installation exited {result.returncode}: {result.stderr[-500:]}")
        wait_for_prefix_idle(env)
        check("LeftByTheTest" not in (registry_values(env, UNINSTALL_KEY) or {}),
              "installing again ran the installed uninstaller first")
        check(os.path.isfile(downloaded), "installing again kept the downloaded tools/yt-dlp.exe")
        check_installed("installed again")

        # Uninstalling: Uninstall.exe copies itself into the temporary folder, starts the copy
        # and returns at once; the copy removes the installation, and the prefix is idle when it
        # has ended.
        result = subprocess.run(["wine", os.path.join(install, "Uninstall.exe"), "/S"], env=env,
                                capture_output=True, text=True, errors="replace",
                                timeout=DEADLINE)
        check(result.returncode == 0, f"Uninstall.exe exited {result.returncode}: {result.stderr[-500:]}")
        wait_for_prefix_idle(env)
        check(not os.path.exists(install),
              f"uninstalled: {install} is gone (left: {sorted(files_under(install))[:20]})")
        check(not os.path.exists(start_menu), f"uninstalled: the Start-menu folder {start_menu} is gone")
        check(registry_values(env, UNINSTALL_KEY) is None, "uninstalled: the uninstall entry is gone")
        settings = registry_values(env, SETTINGS_KEY)
        check(settings is not None and settings.get("outputFolder") == r"C:\Clips",
              f"uninstalled: the settings in {SETTINGS_KEY} stay (they are {settings})")
        check(os.path.isfile(cache), f"uninstalled: the cache {cache} stays")

        if failures:
            # Raised, so that the scratch folder with the prefix stays to be looked at.
            raise SystemExit(f"{len(failures)} check(s) failed; the prefix stays in {prefix}")
    print("the installer installs, installs again and uninstalls as it should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
