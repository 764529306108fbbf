#!/usr/bin/env python3
"""Checks that each library includes only the layers below it, as docs/ARCHITECTURE.md's map says:
dependencies point down only, Qt is included only in platform/gui/ and ICU only in platform/, and
of proofing/ only the windows and the editor adapters include the rich text control."""
import os
import re
import sys

# Library folder -> the folders its sources may include, lowest layer first.
ORDER = ["platform", "platform/gui", "textcore", "components", "proofing", "tools", "shell"]
RICH_EDIT = ("textcore/rich_edit", "platform/gui/rich_edit/")
PROOFING_EDITOR_SIDE = re.compile(r"^proofing/(\w+_form\w*|\w+_adapter|spell_windows)\.(h|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library_of(path):
    # The deepest library folder holding `path` ("platform/gui/forms/form.cpp" -> "platform/gui").
    best = None
    for lib in ORDER:
        if path.startswith(lib + "/") and (best is None or len(lib) > len(best)):
            best = lib
    return best


def main(root):
    faults = []
    for lib in ORDER:
        allowed = ORDER[: ORDER.index(lib) + 1]
        for here, subdirs, names in os.walk(os.path.join(root, lib)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")
                if library_of(path) != lib:
                    continue
                with open(os.path.join(root, path), encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        kind, header = match.groups()
                        where = f"{path}:{number}: {header}"
                        if kind == "<":
                            if re.match(r"Q|qt", header) and lib != "platform/gui":
                                faults.append(f"{where}: Qt outside platform/gui/")
                            if header.startswith("unicode/") and lib != "platform":
                                faults.append(f"{where}: ICU outside platform/")
                        elif "/" in header:
                            target = library_of(header)
                            if target is not None and target not in allowed:
                                faults.append(f"{where}: {lib}/ may not include {target}/")
                            if (lib == "proofing" and header.startswith(RICH_EDIT)
                                    and not PROOFING_EDITOR_SIDE.match(path)):
                                faults.append(f"{where}: a proofing engine reaches the editor through its interfaces")
    print("\n".join(faults) if faults else "every include points down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
