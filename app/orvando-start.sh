#!/bin/sh
# Starts Orvando from its installation, the folder this file is in. Where
# the file system has no atomic exchange of folders (exFAT, FUSE), an
# update killed in the middle of its switch can leave no program folder:
# the old one, still in the update's work folder, is put back first. The
# program finishes or undoes the rest of such an update at its start.
here=$(dirname "$(readlink -f "$0")")
if [ ! -d "$here/package" ]; then
    work="$(dirname "$here")/.$(basename "$here").update"
    for old in "$work/aside" "$work/package"; do
        if [ -d "$old" ] && [ ! -e "$old/.orvando-new" ]; then
            mv "$old" "$here/package" && break
        fi
    done
fi
exec "$here/package/Orvando" "$@"
