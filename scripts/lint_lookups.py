#!/usr/bin/env python3
"""Reports ambient lookups (lookups of whichever runtime is current) in the code of components.

A component reaches its managers, its hero, its main screen and its runtime's services through
its own scene: GetManager<T>() / TryGetManager<T>(), HeroReference::Of(GetScene().Runtime()),
MainUI::Find(GetScene().Runtime()), GetScene().Runtime().Store(). Code that is not a component
is handed what it needs. The ambient forms are kept as thin wrappers for code with no runtime at
hand (tests, tools); this check keeps them out of components.

A file is component code when it declares a class derived (directly or not) from
platform::Component, or defines a member of one. Every line of such a file is checked, comments
and string literals aside. A line that carries "// ambient-lookup-ok: <reason>", or follows a
comment line of its own that does, is allowed.

Usage: lint_lookups.py [SOURCE_FOLDER]   (default: the repository's src/)
Prints "file:line: ambient lookup <form> (use GetManager<T>() / pass it in)" for each one and
exits 1 when there is any, 0 otherwise.
"""

import os
import re
import sys
from pathlib import Path

# The ambient forms, each with the text the report names it by.
AMBIENT_FORMS = [
    (re.compile(r"\bMainGameManager::Get\s*<"), "MainGameManager::Get<T>()"),
    (re.compile(r"\bMainGameManager::TryGet\s*<"), "MainGameManager::TryGet<T>()"),
    (re.compile(r"\bMainGameManager::GameManagers\s*\(\s*\)"), "MainGameManager::GameManagers()"),
    (re.compile(r"\bMainUI::Find\s*\(\s*\)"), "MainUI::Find()"),
    (re.compile(r"\bVKGameManager::player\b"), "VKGameManager::player"),
    (re.compile(r"\bRuntime::Current\s*\(\s*\)"), "Runtime::Current()"),
    (re.compile(r"\bScene::Current\s*\(\s*\)"), "Scene::Current()"),
    (re.compile(r"\bServices::\w+"), "platform::Services"),
    (re.compile(r"\bSceneSingleton\s*<[^;]*?>::Instance\s*\(\s*\)"), "SceneSingleton<T>::Instance()"),
    (re.compile(r"\bGameScene::InputIsHeld\s*\(\s*\)"), "GameScene::InputIsHeld()"),
]

MARKER = re.compile(r"//\s*ambient-lookup-ok:\s*\S")

# Folders and files left out: the runtime itself, and the documented wrappers, which are the
# ambient forms.
EXCLUDED_FOLDERS = {"platform"}
WRAPPER_FILES = {
    "framework/main_game_manager.h",
    "framework/scene_singleton.h",
    "map/hero_reference.h",
    "map/hero_reference.cpp",
    "map/vk_game_manager.h",
    "map/vk_game_manager.cpp",
}

ROOT_COMPONENT = "Component"
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:(?!:)([^{;]*)\{")
BASE_NAME = re.compile(r"(?:public|protected|private|virtual|\s)*((?:\w+::)*\w+)")
MEMBER_DEFINITION = re.compile(r"^[^\s#/].*?\b(\w+)::~?\w+\s*\(", re.MULTILINE)


def strip_comments_and_strings(text):
    """The text with comments and string and character literals blanked, lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 or open_paren < 0 else end + len(delimiter) + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def base_names(base_list):
    """The unqualified names of the bases in a base clause, template arguments dropped."""
    depth, current, parts = 0, [], []
    for ch in base_list:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append("".join(current))
            current = []
        elif depth == 0:
            current.append(ch)
    parts.append("".join(current))
    names = []
    for part in parts:
        match = BASE_NAME.match(part)
        if match and match.group(1):
            names.append(match.group(1).split("::")[-1])
    return names


def read_sources(folder):
    sources = {}
    for path in sorted(Path(folder).rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            sources[path] = strip_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
    return sources


def component_classes(sources):
    """Every class name derived, directly or not, from Component."""
    bases = {}
    for text in sources.values():
        for match in CLASS_HEAD.finditer(text):
            bases.setdefault(match.group(1), set()).update(base_names(match.group(2)))
    components = {ROOT_COMPONENT}
    grown = True
    while grown:
        grown = False
        for name, parents in bases.items():
            if name not in components and parents & components:
                components.add(name)
                grown = True
    return components


def is_component_code(text, components):
    for match in CLASS_HEAD.finditer(text):
        if match.group(1) in components:
            return True
    return any(match.group(1) in components for match in MEMBER_DEFINITION.finditer(text))


def findings(folder):
    folder = Path(folder)
    sources = read_sources(folder)
    components = component_classes(sources)
    found = []
    for path, text in sources.items():
        relative = path.relative_to(folder).as_posix()
        if relative.split("/")[0] in EXCLUDED_FOLDERS or relative in WRAPPER_FILES:
            continue
        if not is_component_code(text, components):
            continue
        raw_lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        shown = display_path(path)
        for number, line in enumerate(text.splitlines(), start=1):
            if allowed(raw_lines, number - 1):
                continue
            for pattern, form in AMBIENT_FORMS:
                if pattern.search(line):
                    found.append(f"{shown}:{number}: ambient lookup {form} (use GetManager<T>() / pass it in)")
    return found


def allowed(raw_lines, index):
    """True when the line carries the marker, or a comment line of its own just above it does."""
    if index < len(raw_lines) and MARKER.search(raw_lines[index]):
        return True
    above = raw_lines[index - 1].strip() if 0 < index <= len(raw_lines) else ""
    return above.startswith("//") and MARKER.search(above) is not None


def display_path(path):
    """The path relative to the working folder when it lies below it, else as given."""
    relative = os.path.relpath(path)
    return Path(relative if not relative.startswith("..") else path).as_posix()


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1] in ("-h", "--help")):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    if not os.path.isdir(folder):
        print(f"lint_lookups: no such folder: {folder}", file=sys.stderr)
        return 2
    found = findings(os.path.normpath(folder))
    for line in found:
        print(line)
    if found:
        print(f"lint_lookups: {len(found)} ambient lookup(s) in components", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
