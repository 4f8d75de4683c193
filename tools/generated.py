"""Writes a generator's outputs into the content folder, or checks they are up to date."""
import os


def write_or_check(argv, outputs, tool):
    """argv: [--check] [CONTENT_DIR]; outputs: CONTENT_DIR -> {relative path: text}.

    Returns the exit status: 1 when --check finds a file missing or different."""
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    stale = []
    for rel, text in outputs(root).items():
        path = os.path.join(root, rel)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(rel)
            except FileNotFoundError:
                stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print(f"out of date (run {tool}): " + ", ".join(stale))
        return 1
    return 0
