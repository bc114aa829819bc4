#!/usr/bin/env bash
# Writes the user guide the Windows installer carries, user-guide.txt, from the README: its
# opening, the sections on a session, the files and troubleshooting, and the Windows section's
# parts for users, as plain text with CR LF line ends so that Notepad shows it on any Windows.
# Pictures are left out (the text says what they show); Markdown's marks are kept, they read
# as plain text.
# Usage: packaging/windows/make-user-guide.sh README.md user-guide.txt
set -euo pipefail
readme=$1
guide=$2

# A "## " section is kept when it is named below; in "## Windows" only the "### " parts named
# below. Everything before the first "## " (the title and the opening) is kept.
awk '
    BEGIN {
        keep_section["How a session goes"] = 1
        keep_section["Files in the working folder"] = 1
        keep_section["Troubleshooting"] = 1
        keep_section["Windows"] = 1
        keep_part["Installing"] = 1
        keep_part["Where the program and your results are"] = 1
        keep_part["pelidor-export from a command prompt"] = 1
        keep_part["Removing"] = 1
        keeping = 1
        part_kept = 1
    }
    /^## / { section = substr($0, 4); keeping = (section in keep_section); part_kept = 1 }
    /^### / && section == "Windows" { part_kept = (substr($0, 5) in keep_part) }
    /^### / && section != "Windows" { part_kept = 1 }
    /^ *!\[/ { next }
    keeping && part_kept { print }
' "$readme" | cat -s | sed 's/$/\r/' | { printf '\357\273\277'; cat; } >"$guide"
