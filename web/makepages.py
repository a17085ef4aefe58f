#!/usr/bin/env python3
"""Writes the web edition's pages: one self-contained page per program, and the index.

    makepages.py program NAME --script JS --source FILE --source-name PATH --readme README.md
                 --output PAGE
    makepages.py index --readme README.md --docs DOCS --output PAGE NAME...

A program page holds everything it needs, inline: the program's script (its WebAssembly and,
for the scene, its pictures are inside it), the page's styles and script, the README's
description and keys table of the program, and the program's source file with its `// Quirk:`
comments marked. The index shows each program's README picture as a data: URI. Nothing is
read from the network or from beside the page, and the same inputs give the same bytes.

The build runs this (web/CMakeLists.txt); scripts/web copies the pages to dist/web/.
"""

import argparse
import base64
import html
import re
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent / "page"

# The scene's pictures, which its page lets the user replace, in the order it loads them.
PICTURES = ["glass.bmp", "wood.bmp", "timao.bmp", "Target.tga"]

# The page's slot for each picture: its name in the page's ids, and what the scene shows it on.
SLOTS = [
    ("glass", "glass.bmp", "the glass plane and the cylinder"),
    ("wood", "wood.bmp", "the floor"),
    ("wheel", "timao.bmp", "the target after a hit: the ship's wheel"),
    ("target", "Target.tga", "the target, with its see-through corners"),
]


def slot_html(slot, file, shows):
    kind = "a TGA file of 24 or 32 bits" if file.endswith(".tga") else "a BMP file"
    return f"""<div class="slot" id="slot-{slot}" data-file="{file}">
<h3 id="slot-{slot}-heading">{slot} <code>{file}</code></h3>
<p class="hint">{html.escape(shows, quote=False)}; {kind} or any picture</p>
<canvas class="thumb" id="thumb-{slot}" width="96" height="96" role="img"
 aria-label="{slot}: the scene's own picture"></canvas>
<p class="in-use" id="in-use-{slot}">the scene's own</p>
<p><label class="choose" for="choose-{slot}">Choose a picture for {slot}</label>
<input type="file" id="choose-{slot}" accept="image/*,.bmp,.tga"></p>
<p><button type="button" id="reset-{slot}" disabled>Back to its own</button></p>
<p class="slot-message" id="message-{slot}" aria-live="polite"></p>
</div>"""

# What each exit status means, by program (README: "Exit status").
STATUSES = {
    "zantrel": "Status 0: you quit (<kbd>q</kbd> or <kbd>Esc</kbd>). Status 1: a picture was"
    " missing or could not be read (for a BMP file, the reader says why under Output).",
    "quorvel": "Status 0: you quit (<kbd>Esc</kbd>).",
    "brixano": "Status 0: you quit (<kbd>Esc</kbd>).",
}


def fail(message):
    sys.exit(f"makepages.py: {message}")


# ---- The README ---------------------------------------------------------------------------


def inline(text):
    """The README's inline Markdown as HTML: `code`, **bold**, and everything else escaped."""
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("<code>" + html.escape(part[1:-1], quote=False) + "</code>")
        else:
            escaped = html.escape(part, quote=False)
            escaped = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", escaped)
            out.append(escaped)
    return "".join(out)


def program_section(readme, name):
    """The heading's subtitle and the blocks (paragraphs, tables) of a program's section."""
    lines = readme.splitlines()
    heading = re.compile(r"^### `" + re.escape(name) + r"`: (.+)$")
    start = next((i for i, line in enumerate(lines) if heading.match(line)), None)
    if start is None:
        fail(f"README.md has no section headed ### `{name}`: ...")
    subtitle = heading.match(lines[start]).group(1)
    end = next((i for i in range(start + 1, len(lines)) if re.match(r"^#{1,3} ", lines[i])),
               len(lines))
    blocks, block = [], []
    for line in lines[start + 1:end]:
        if line.strip():
            block.append(line)
        elif block:
            blocks.append(block)
            block = []
    if block:
        blocks.append(block)
    return subtitle, blocks


def is_table(block):
    return all(line.startswith("|") for line in block)


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def keys_and_description(readme, name):
    """The program's keys table (rows of key and action) and the paragraph just before it,
    which describes the program."""
    subtitle, blocks = program_section(readme, name)
    for i, block in enumerate(blocks):
        if is_table(block) and table_cells(block[0]) == ["key", "action"]:
            break
    else:
        fail(f"README.md's section on {name} has no table headed | key | action |")
    rows = [table_cells(line) for line in block[2:]]
    if i == 0 or is_table(blocks[i - 1]) or blocks[i - 1][0].startswith(("!", "-", "#")):
        fail(f"README.md's keys table of {name} follows no paragraph that describes {name}")
    description = " ".join(line.strip() for line in blocks[i - 1])
    return subtitle, description, rows


def readme_picture(readme, name):
    """The alt text of the README's picture docs/NAME.png."""
    match = re.search(r"!\[([^\]]*)\]\(docs/" + re.escape(name) + r"\.png\)", readme)
    if not match:
        fail(f"README.md shows no docs/{name}.png")
    return match.group(1)


# ---- The keys as buttons -------------------------------------------------------------------

# How the keys table writes a key that types no letter or digit, and the name of the key as the
# browser names it (KeyboardEvent.key), which its button carries in data-key.
NAMED_KEYS = {"Esc": ("Escape", "Esc")}


def row_keys(cell):
    """The keys of a table row's key cell: a list of alternatives (split by " / "), each a list
    of (data-key, face) for keys that share that alternative's action (split by ",")."""
    alternatives = []
    for alternative in cell.split(" / "):
        keys = []
        for key in alternative.split(","):
            key = key.strip()
            code = re.fullmatch(r"`(.)`", key)
            if code:
                keys.append((code.group(1), code.group(1)))
            elif key in NAMED_KEYS:
                keys.append(NAMED_KEYS[key])
            else:
                fail(f"README.md's keys table: cannot tell which key {key!r} is")
        alternatives.append(keys)
    return alternatives


def action_names(action, count):
    """The action of each of `count` alternatives: "step forward / back" names "step forward"
    and "step back"; "turn left / right by 5 degrees" names "turn left by 5 degrees" and "turn
    right by 5 degrees". The words around the group of `count` single words joined by " / " go
    with each; a remark in parentheses goes with none."""
    plain = re.sub(r"\s*\([^)]*\)", "", action).strip()
    plain = re.sub(r"[`*]", "", plain)
    if count == 1:
        return [plain]
    for match in re.finditer(r"(?<!\S)\S+(?: / \S+)+(?!\S)", plain):
        words = match.group(0).split(" / ")
        if len(words) == count:
            before, after = plain[:match.start()], plain[match.end():]
            return [before + word + after for word in words]
    fail(f"README.md's keys table: the action {action!r} names no {count} alternatives")


def key_buttons(rows):
    """The keys table as buttons, a group for each row, in the table's order."""
    groups = []
    for key_cell, action in rows:
        alternatives = row_keys(key_cell)
        names = action_names(action, len(alternatives))
        label = re.sub(r"[`*]", "", re.sub(r"\s*\([^)]*\)", "", action)).strip()
        buttons = []
        for keys, name in zip(alternatives, names):
            for data_key, face in keys:
                buttons.append(
                    f'<button type="button" class="key" data-key="{html.escape(data_key)}"'
                    f' aria-label="{html.escape(name)}" aria-keyshortcuts="{html.escape(data_key)}">'
                    f'<span class="face" aria-hidden="true">{html.escape(face, quote=False)}</span>'
                    f'<span class="does" aria-hidden="true">{html.escape(name, quote=False)}</span>'
                    "</button>")
        groups.append(f'<div class="keygroup" role="group" aria-label="{html.escape(label)}">'
                      + "".join(buttons) + "</div>")
    return "\n".join(groups)


# ---- The program's source -----------------------------------------------------------------


def window_size(source):
    """The size glutInitWindowSize gives, its arguments numbers or int constants of the file."""
    match = re.search(r"glutInitWindowSize\(\s*(\w+)\s*,\s*(\w+)\s*\)", source)
    if not match:
        fail("the source has no glutInitWindowSize(width, height)")

    def value(word):
        if word.isdigit():
            return int(word)
        constant = re.search(r"\bconst\s+int\s+" + re.escape(word) + r"\s*=\s*(\d+)\s*;", source)
        if not constant:
            fail(f"cannot tell the value of {word} in glutInitWindowSize")
        return int(constant.group(1))

    return value(match.group(1)), value(match.group(2))


def source_lines(source):
    """The source as HTML lines: escaped, each a span (the style numbers them), a `// Quirk:`
    comment and the comment lines that continue it marked."""
    out = []
    in_quirk = None  # the indentation of the quirk comment being continued
    quirks = 0
    for line in source.rstrip("\n").split("\n"):
        match = re.match(r"^(\s*)(//.*)$", line)
        quirk = re.match(r"^(.*?)(// Quirk:.*)$", line)
        if quirk:
            in_quirk = quirk.group(1) if not quirk.group(1).strip() else None
            quirks += 1
            out.append('<span class="line">' + html.escape(quirk.group(1), quote=False) +
                       '<mark class="quirk">' + html.escape(quirk.group(2), quote=False) +
                       "</mark></span>")
        elif match and in_quirk is not None and match.group(1) == in_quirk:
            out.append('<span class="line">' + html.escape(match.group(1), quote=False) +
                       '<mark class="quirk">' + html.escape(match.group(2), quote=False) +
                       "</mark></span>")
        else:
            in_quirk = None
            out.append('<span class="line">' + html.escape(line, quote=False) + "</span>")
    return "\n".join(out), quirks


# ---- Pages ----------------------------------------------------------------------------------


def fill(template, values):
    """Replaces each {{name}} of the template; a name without a value is an error."""

    def value(match):
        key = match.group(1)
        if key not in values:
            fail(f"no value for {{{{{key}}}}}")
        return values[key]

    return re.sub(r"\{\{(\w+)\}\}", value, template)


def inline_script(text, what):
    """Text that may stand inside <script>...</script> as it is."""
    lowered = text.lower()
    for bad in ("</script", "<!--", "<script"):
        if bad in lowered:
            fail(f"{what} contains {bad!r}, which would end or confuse the page's <script>")
    return text


def write(path, text):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    # Plain newlines on every system, so that the bytes are the same wherever they are made.
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def program_page(args):
    readme = Path(args.readme).read_text(encoding="utf-8")
    source = Path(args.source).read_text(encoding="utf-8")
    script = Path(args.script).read_text(encoding="utf-8")
    name = args.name
    subtitle, description, rows = keys_and_description(readme, name)
    width, height = window_size(source)
    code, quirks = source_lines(source)
    if quirks == 0:
        fail(f"{args.source_name} has no // Quirk: comment to mark")
    keys = "\n".join(f"<tr><td>{inline(key)}</td><td>{inline(action)}</td></tr>"
                     for key, action in rows)
    pictures = ""
    if name == "zantrel":
        pictures = fill((HERE / "pictures.html").read_text(encoding="utf-8"),
                        {"names": ", ".join(f"<code>{n}</code>" for n in PICTURES[:-1]) +
                         f" and <code>{PICTURES[-1]}</code>",
                         "slots": "\n".join(slot_html(*slot) for slot in SLOTS)})
    style = fill((HERE / "style.css").read_text(encoding="utf-8"),
                 {"width": str(width), "height": str(height),
                  "wide": str(width + 560 + 64)})
    page_script = (HERE / "program.js").read_text(encoding="utf-8")
    calls_script = (HERE / "calls.js").read_text(encoding="utf-8")
    config = ('{"pictures": [' + ", ".join(f'"{n}"' for n in PICTURES) + '], "slots": {' +
              ", ".join(f'"{slot}": "{file}"' for slot, file, _ in SLOTS) + "}, "
              if name == "zantrel" else '{"pictures": [], "slots": {}, ')
    config += f'"name": "{name}", "width": {width}, "height": {height}}}'
    values = {
        "name": name,
        "subtitle": inline(subtitle),
        "title_text": html.escape(f"{name}: {re.sub(r'[`*]', '', subtitle)}", quote=False),
        "description": inline(description),
        "width": str(width),
        "height": str(height),
        "keys": keys,
        "key_buttons": key_buttons(rows),
        "statuses": STATUSES[name],
        "pictures": pictures,
        "source_name": html.escape(args.source_name),
        "source": code,
        "quirks": str(quirks),
        "style": style,
        "program": inline_script(script, args.script),
        "page_script": inline_script(page_script, "program.js"),
        "calls": (HERE / "calls.html").read_text(encoding="utf-8"),
        "calls_script": inline_script(calls_script, "calls.js"),
        "config": config,
    }
    write(args.output, fill((HERE / "program.html").read_text(encoding="utf-8"), values))


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def index_page(args):
    readme = Path(args.readme).read_text(encoding="utf-8")
    items = []
    for name in args.names:
        subtitle, _, _ = keys_and_description(readme, name)
        picture = Path(args.docs) / f"{name}.png"
        data = picture.read_bytes()
        width, height = png_size(data)
        uri = "data:image/png;base64," + base64.b64encode(data).decode("ascii")
        items.append(
            f'<li><a href="{name}.html"><img src="{uri}" width="{width}" height="{height}"'
            f' alt="{html.escape(readme_picture(readme, name))}">'
            f"<span><code>{name}</code>: {inline(subtitle)}</span></a></li>")
    style = fill((HERE / "style.css").read_text(encoding="utf-8"),
                 {"width": "0", "height": "0", "wide": "0"})
    write(args.output, fill((HERE / "index.html").read_text(encoding="utf-8"),
                            {"programs": "\n".join(items), "style": style}))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    program = commands.add_parser("program")
    program.add_argument("name", choices=sorted(STATUSES))
    program.add_argument("--script", required=True)
    program.add_argument("--source", required=True)
    program.add_argument("--source-name", required=True)
    program.add_argument("--readme", required=True)
    program.add_argument("--output", required=True)
    index = commands.add_parser("index")
    index.add_argument("--readme", required=True)
    index.add_argument("--docs", required=True)
    index.add_argument("--output", required=True)
    index.add_argument("names", nargs="+")
    args = parser.parse_args()
    if args.command == "program":
        program_page(args)
    else:
        index_page(args)


if __name__ == "__main__":
    main()
