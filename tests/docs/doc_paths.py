#!/usr/bin/env python3
"""Lists the paths the documentation names in backticks that do not exist in the source tree.

A span is taken for a path when it has a slash or ends in a file extension. Paths with a slash
are read from the source root; a bare file name must exist somewhere in the tree. `*` and
`<placeholder>` stand for any characters; a name ending in "/" is a folder. Build outputs and the user's folders are skipped."""
import fnmatch
import os
import re
import sys

EXTENSIONS = ("h", "cpp", "md", "qfm", "ini", "lng", "py", "sh", "cmake", "txt", "png", "qge", "qud", "qwf",
              "qlm", "qb", "so", "*")
SKIPPED_PREFIXES = ("build/", "build-", "$", "~", "<config>", "/")
SPAN = re.compile(r"`([^`\n]+)`")
PATHLIKE = re.compile(r"^[A-Za-z0-9_.*<>/-]+$")


def tree_files(root):
    files, dirs = set(), set()
    for here, subdirs, names in os.walk(root):
        subdirs[:] = [d for d in subdirs if d != ".git" and not d.startswith("build")]
        rel = os.path.relpath(here, root)
        rel = "" if rel == "." else rel + "/"
        dirs.add(rel)
        files.update(rel + n for n in names)
    return files, dirs


def is_path(span):
    # An extension alone (".qwf") or a benchmark's name is no path.
    if not PATHLIKE.match(span) or span.startswith(SKIPPED_PREFIXES + (".", "BM_")):
        return False
    return "/" in span or re.search(r"\.(%s)$" % "|".join(re.escape(e) for e in EXTENSIONS), span) is not None


def exists(span, files, dirs):
    pattern = re.sub(r"<[^>]*>", "*", span)
    if "/" in pattern.rstrip("/"):
        if pattern.endswith("/"):
            return any(fnmatch.fnmatchcase(d, pattern) for d in dirs)
        return any(fnmatch.fnmatchcase(f, pattern) for f in files) or any(
            fnmatch.fnmatchcase(d, pattern + "/") for d in dirs)
    if pattern.endswith("/"):
        return any(fnmatch.fnmatchcase(os.path.basename(d[:-1]) + "/", pattern) for d in dirs)
    return any(fnmatch.fnmatchcase(os.path.basename(f), pattern) for f in files)


def main(root):
    files, dirs = tree_files(root)
    docs = sorted(f for f in files if f.startswith("docs/") and f.endswith(".md")) + sorted(
        f for f in files if f.endswith("/NOTES.md"))
    missing = []
    for doc in docs:
        with open(os.path.join(root, doc), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                for span in SPAN.findall(line):
                    if is_path(span) and not exists(span, files, dirs):
                        missing.append(f"{doc}:{number}: `{span}` does not exist")
    print("\n".join(missing) if missing else f"every path named in {len(docs)} documents exists")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
