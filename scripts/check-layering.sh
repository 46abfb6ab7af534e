#!/usr/bin/env bash
# Checks every #include of our own files against the "may include" table in
# docs/architecture.md, which is the one statement of the layering: this script reads the
# table, it keeps no copy of it. Prints each forbidden include as FILE:LINE and exits
# non-zero on any, on an include of ours it cannot find, on a C or C++ file (every suffix:
# .c .cc .cpp .cxx .h .hh .hpp .hxx .inl) in no folder of the table, and when it finds no
# table, no rows or no includes (checking nothing must not pass).
#
#   scripts/check-layering.sh [ROOT]   ROOT: the git work tree to check (default: this one)
#
# The rules, as the document states them:
# - a file belongs to the folder of the table that is its own directory; a row covers the
#   folders below its own only when its folder cell says "and its subfolders", and then a
#   file there belongs to the nearest such row above it (a deeper row of its own wins);
# - it may include the files of its own folder, of the folders its row names in backticks
#   under "may include", and of the other folders in its row (they are one library);
#   a cell that begins with "anything" allows every folder;
# - a folder is the included file's own directory: naming `toolkit/` allows
#   toolkit/form.h, not toolkit/win32/form_window.h.
#
# An include in quotes is looked for beside the including file, then from the repository
# root, then as a file the build configures from FILE.in; one in angle brackets counts as
# ours when it names a file of the repository from its root.
set -euo pipefail

repo="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
cd "$repo"
suffixes=('*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl')
doc=docs/architecture.md

[[ -f "$doc" ]] || {
  echo "layering: $doc is missing" >&2
  exit 1
}
lists="$(mktemp -d)"
trap 'rm -rf "$lists"' EXIT
# Tracked files and new ones not yet added (but not ignored ones), as the working tree has them.
git ls-files --cached --others --exclude-standard >"$lists/files" || {
  echo "layering: git cannot list the files" >&2
  exit 1
}
git ls-files --cached --others --exclude-standard -- "${suffixes[@]}" >"$lists/sources"
git grep --untracked -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' -- "${suffixes[@]}" \
  >"$lists/includes" || {
  echo "layering: git finds no #include in the C++ files" >&2
  exit 1
}

awk -v doc="$doc" -v lists="$lists" '
function fail(message) {
  print message
  failures++
}
function trim(text) {
  sub(/^[ \t]+/, "", text)
  sub(/[ \t]+$/, "", text)
  return text
}
# The backticked names in a cell, separated by spaces.
function names(cell,    out) {
  out = ""
  while (match(cell, /`[^`]*`/)) {
    out = out " " substr(cell, RSTART + 1, RLENGTH - 2)
    cell = substr(cell, RSTART + RLENGTH)
  }
  return out
}
function directory(path) {
  if (path !~ /\//) return ""
  sub(/\/[^\/]*$/, "", path)
  return path "/"
}
# a/b/../c/./d as a/c/d; "" when it climbs out of the repository.
function normal(path,    parts, n, i, out, depth, kept) {
  n = split(path, parts, "/")
  depth = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == "..") {
      if (depth == 0) return ""
      depth--
      continue
    }
    kept[++depth] = parts[i]
  }
  out = ""
  for (i = 1; i <= depth; i++) out = out (i > 1 ? "/" : "") kept[i]
  return out
}
# The folder of the table a file belongs to: the row of its own folder, or the nearest row
# above that covers its subfolders; "" when there is none.
function owner(path,    dir) {
  dir = directory(path)
  if (dir in row) return dir
  while (dir != "") {
    sub(/[^\/]*\/$/, "", dir)
    if ((dir in row) && below[row[dir]]) return dir
  }
  return ""
}
# The nearest folder of the table above the directory of PATH (whose row does not cover it).
function parentRow(path,    dir) {
  dir = directory(path)
  while (dir != "") {
    sub(/[^\/]*\/$/, "", dir)
    if (dir in row) return dir
  }
  return ""
}
function allowed(file, from, to,    list, n, i) {
  if (to == directory(file)) return 1
  if (anything[row[from]]) return 1
  if ((to in row) && row[to] == row[from]) return 1
  n = split(may[row[from]], list, " ")
  for (i = 1; i <= n; i++)
    if (list[i] == to) return 1
  return 0
}
BEGIN {
  while ((getline line < (lists "/files")) > 0) tracked[line] = 1

  # The table: the one whose header has a "folder" and a "may include" column.
  rows = 0
  folderColumn = 0
  while ((getline line < doc) > 0) {
    ++docLine
    if (folderColumn == 0) {
      if (line !~ /^\|/) continue
      columns = split(line, cells, "|")
      for (c = 2; c < columns; c++) {
        header = tolower(trim(cells[c]))
        if (header == "folder") folderColumn = c
        if (header == "may include") mayColumn = c
      }
      if (folderColumn == 0 || mayColumn == 0) folderColumn = mayColumn = 0
      continue
    }
    if (line !~ /^\|/) break
    if (line ~ /^\|[-| :]*$/) continue
    split(line, cells, "|")
    ++rows
    folders = names(cells[folderColumn])
    below[rows] = (cells[folderColumn] ~ /and its subfolders/)
    if (folders == "") fail(doc ":" docLine ": a row of the layering table names no folder")
    m = split(folders, list, " ")
    for (i = 1; i <= m; i++) {
      if (list[i] !~ /\/$/) fail(doc ":" docLine ": `" list[i] "` is not a folder (folder/)")
      row[list[i]] = rows
    }
    cell = trim(cells[mayColumn])
    anything[rows] = (cell ~ /^anything/)
    may[rows] = names(cell)
    m = split(may[rows], list, " ")
    for (i = 1; i <= m; i++) named[list[i]] = docLine
  }
  close(doc)
  if (rows == 0) {
    print "layering: no table with the columns \"folder\" and \"may include\" in " doc
    exit 1
  }
  # A name that is no folder of the table (a typo, a folder since renamed) allows nothing.
  for (name in named)
    if (!(name in row)) fail(doc ":" named[name] ": `" name "` is not a folder of the table")

  while ((getline line < (lists "/sources")) > 0) {
    if (owner(line) != "") continue
    if (parentRow(line) == "") fail(line ": in no folder of the table in " doc)
    else fail(line ": " directory(line) " has no row of its own in the table in " doc \
              " (the row of " parentRow(line) " does not say \"and its subfolders\")")
  }

  checked = 0
  while ((getline entry < (lists "/includes")) > 0) {
    # FILE:LINE:TEXT
    match(entry, /^[^:]*:[0-9]+:/)
    where = substr(entry, 1, RLENGTH - 1)
    file = substr(entry, 1, index(entry, ":") - 1)
    text = substr(entry, RLENGTH + 1)
    quoted = (text ~ /include[ \t]*"/)
    if (quoted) {
      match(text, /"[^"]*"/)
    } else {
      match(text, /<[^>]*>/)
    }
    name = substr(text, RSTART + 1, RLENGTH - 2)
    target = ""
    if (quoted) {
      beside = normal(directory(file) name)
      if (beside != "" && (beside in tracked)) target = beside
      else if (normal(name) in tracked) target = normal(name)
      else if ((normal(name) ".in") in tracked) target = normal(name)
      else {
        fail(where ": includes \"" name "\", which is no file of ours")
        continue
      }
    } else if (normal(name) in tracked) {
      target = normal(name)
    } else {
      continue
    }
    checked++
    from = owner(file)
    to = directory(target)
    if (from == "") continue  # reported above
    if (!allowed(file, from, to)) {
      fail(where ": includes \"" name "\" (" (to == "" ? "the root" : to) \
           "), which " doc " does not allow " from " (may include:" \
           (may[row[from]] == "" ? " nothing of ours" : may[row[from]]) ")")
    }
  }
  if (checked == 0) {
    print "layering: found no include of our own files to check"
    exit 1
  }
  if (failures > 0) {
    print "layering: " failures " problem(s); the table is in " doc
    exit 1
  }
  print "layering: " checked " includes of our own files, all allowed by the " rows \
        " rows of the table in " doc
}
'
