#!/bin/sh
# Starts Orvando from its installation, the folder this file is in. Before
# the program, whatever it is, runs, an update that did not finish is
# undone here, so that undoing it never depends on the new program being
# able to run:
# - a new program folder in place but not confirmed (its marker is there,
#   the journal does not say "confirmed") while no Vantrel works on it (a
#   Vantrel holds a lock on the work folder): the old folder goes back;
# - where the file system has no atomic exchange of folders (exFAT, FUSE),
#   a switch killed in the middle can leave no program folder: the old one,
#   still in the update's work folder, is put back.
# The program finishes or undoes the rest of such an update at its start.
here=$(dirname "$(readlink -f "$0")")
work="$(dirname "$here")/.$(basename "$here").update"

# The old (unmarked) program folder of the work folder, if any.
old_folder() {
    for old in "$work/aside" "$work/package"; do
        if [ -d "$old" ] && [ ! -e "$old/.orvando-new" ]; then
            echo "$old"
            return
        fi
    done
}

# One start at a time looks and repairs, under a lock on the install folder:
# of two starts at the same moment, the second waits until the first has
# put the folders in place, and then finds nothing left to do.
exec 9<"$here"
flock 9

if [ -e "$here/package/.orvando-new" ] && [ -d "$work" ] \
    && [ "$(head -n 1 "$work/journal" 2>/dev/null)" != confirmed ] \
    && flock -n "$work" true 2>/dev/null; then
    old=$(old_folder)
    if [ -n "$old" ]; then
        rm -rf "$work/discard"
        mv "$here/package" "$work/discard"
    fi
fi
if [ ! -d "$here/package" ]; then
    old=$(old_folder)
    [ -n "$old" ] && mv "$old" "$here/package"
fi
exec 9<&-
exec "$here/package/Orvando" "$@"
