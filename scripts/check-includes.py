#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a project source includes a header of a project library that
its target does not link.

All engine folders share one include root, so the compiler finds a header of
any of them once a target links one; this check holds each target to the
libraries it links itself or receives through their public links (a private
link of a static library passes on its objects, not its headers).

Usage: check-includes.py PROJECT_TARGETS_JSON COMPILE_COMMANDS_JSON SOURCE_DIR
"""
import json
import os
import re
import shlex
import sys

HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY", "MODULE_LIBRARY"}


def link_names(entries):
    """Link items as (name, passes_usage) pairs; generator expressions other
    than LINK_ONLY are read as the names they wrap."""
    out = []
    for entry in entries:
        passes = not entry.startswith("$<LINK_ONLY:")
        name = re.sub(r"^\$<[A-Z_]+:(.*)>$", r"\1", entry)
        out.append((name, passes))
    return out


def visible_targets(name, targets, public_only):
    """The target and every project target whose headers it may include;
    public_only: what the target passes on to those that link it."""
    seen = {name}
    own = link_names(targets[name]["interface_links" if public_only else "links"])
    todo = [dep for dep, passes in own if dep in targets and passes]
    while todo:
        dep = todo.pop()
        if dep in seen:
            continue
        seen.add(dep)
        for sub, passes in link_names(targets[dep]["interface_links"]):
            if passes and sub in targets:
                todo.append(sub)
    return seen


def include_dirs(command, directory):
    args = command.get("arguments") or shlex.split(command["command"])
    dirs = []
    i = 0
    while i < len(args):
        arg = args[i]
        for flag in ("-iquote", "-I", "-isystem"):
            if arg == flag and i + 1 < len(args):
                dirs.append(args[i + 1])
                i += 1
                break
            if arg.startswith(flag) and len(arg) > len(flag):
                dirs.append(arg[len(flag):])
                break
        i += 1
    return [os.path.normpath(os.path.join(directory, d)) for d in dirs]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        targets = {t["name"]: t for t in json.load(f)}
    with open(sys.argv[2]) as f:
        commands = json.load(f)
    source_dir = os.path.realpath(sys.argv[3])

    def in_project(path):
        return path.startswith(source_dir + os.sep)

    # Every file a target lists, and each folder's targets.
    owner_of_file = {}
    targets_in_dir = {}
    for t in targets.values():
        t["dir"] = os.path.realpath(t["dir"])
        targets_in_dir.setdefault(t["dir"], []).append(t["name"])
        for src in t["sources"]:
            if "$<" in src:
                continue
            path = os.path.realpath(os.path.join(t["dir"], src))
            owner_of_file.setdefault(path, []).append(t["name"])

    def owner(path):
        """The target a header belongs to: the one listing it or its .cpp,
        else the only library of its folder; None when unclear."""
        stem = os.path.splitext(path)[0]
        for candidate in [path] + [stem + s for s in SOURCE_SUFFIXES]:
            names = owner_of_file.get(candidate)
            if names:
                libs = [n for n in names if targets[n]["type"] in LIBRARY_TYPES]
                return (libs or names)[0] if len(set(libs or names)) == 1 else None
        libs = [n for n in targets_in_dir.get(os.path.dirname(path), [])
                if targets[n]["type"] in LIBRARY_TYPES]
        return libs[0] if len(libs) == 1 else None

    # The include path each target compiles with, from its first source.
    dirs_of_target = {}
    files_of_target = {}
    for cmd in commands:
        path = os.path.realpath(os.path.join(cmd["directory"], cmd["file"]))
        for name in owner_of_file.get(path, []):
            dirs_of_target.setdefault(name, include_dirs(cmd, cmd["directory"]))
            files_of_target.setdefault(name, set()).add(path)
    all_dirs = sorted({d for ds in dirs_of_target.values() for d in ds})
    # Headers checked under the target they belong to.
    for dir_, names in targets_in_dir.items():
        if not in_project(dir_) or not os.path.isdir(dir_):
            continue
        for entry in os.listdir(dir_):
            path = os.path.join(dir_, entry)
            if entry.endswith(HEADER_SUFFIXES):
                name = owner(path)
                if name:
                    files_of_target.setdefault(name, set()).add(path)

    def resolve(include, includer, dirs):
        for d in [os.path.dirname(includer)] + dirs:
            path = os.path.join(d, include)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return None

    problems = []
    checked = 0
    for name, files in sorted(files_of_target.items()):
        if not in_project(targets[name]["dir"]):
            continue
        allowed = visible_targets(name, targets, False)
        # A library's headers reach those that link it: only its public links.
        library = targets[name]["type"] in LIBRARY_TYPES
        allowed_in_headers = visible_targets(name, targets, library)
        dirs = dirs_of_target.get(name, all_dirs)
        for path in sorted(files):
            if not in_project(path) or not os.path.isfile(path):
                continue
            checked += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for include in INCLUDE.findall(text):
                header = resolve(include, path, dirs)
                if not header or not in_project(header):
                    continue
                lib = owner(header)
                if not lib:
                    continue
                if lib not in allowed:
                    problems.append(f"{os.path.relpath(path, source_dir)}: includes \"{include}\" "
                                    f"of {lib}, which {name} does not link")
                elif path.endswith(HEADER_SUFFIXES) and lib not in allowed_in_headers:
                    problems.append(f"{os.path.relpath(path, source_dir)}: a header includes \"{include}\" "
                                    f"of {lib}, which {name} links privately")
    for p in problems:
        print(p)
    print(f"{checked} files checked, {len(problems)} includes out of place")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
