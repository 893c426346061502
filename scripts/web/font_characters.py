#!/usr/bin/env python3
"""Writes every character the browser build's font subset must hold, one text file.

The subset keeps the download small: the characters of the shipped content (every text file
under the given folders), the game's own texts (the C++ sources), ASCII, and the common Chinese
set (GB2312's symbols and its level 1 characters) for text a player's own mod brings.
Usage: font_characters.py OUT FOLDER...
"""
import pathlib
import sys

TEXT_SUFFIXES = {".json", ".txt", ".md", ".cpp", ".h", ".lua", ".csv"}


def gb2312_common():
    """GB2312 rows 1-9 (punctuation, full-width forms, kana) and 16-55 (level 1 characters)."""
    characters = []
    for row in list(range(0xA1, 0xAA)) + list(range(0xB0, 0xD8)):
        for cell in range(0xA1, 0xFF):
            try:
                characters.append(bytes([row, cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return characters


def content_characters(folders):
    found = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.is_file() and path.suffix in TEXT_SUFFIXES:
                found.update(path.read_text(encoding="utf-8", errors="ignore"))
    return found


def main():
    out, folders = sys.argv[1], sys.argv[2:]
    characters = {chr(c) for c in range(0x20, 0x7F)}
    characters.update(gb2312_common())
    characters.update(c for c in content_characters(folders) if c.isprintable() and c != "\ufeff")
    pathlib.Path(out).write_text("".join(sorted(characters)), encoding="utf-8")
    print(f"font subset: {len(characters)} characters")


if __name__ == "__main__":
    main()
