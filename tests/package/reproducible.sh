#!/bin/bash
# The same sources give the same archives: the programs are linked again, a second later and
# under another umask, packed again into a second folder, and every archive is compared
# byte for byte with the first packing's.
#
#   reproducible.sh FIRST_ARCHIVES_DIR SECOND_ARCHIVES_DIR
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
first=$1 second=$2

rm -rf "$second"
# the programs are made again: a link time or path that reached them would show
rm -f "$REPO"/build/win32/zembra.exe "$REPO"/build/win64/zembra.exe "$REPO"/build/linux-release/zembra
sleep 1
(umask 077 && bash "$REPO/scripts/package.sh" --no-setup "$second") >"$second.log" 2>&1 ||
    { tail -n 30 "$second.log"; echo "FAIL the second packing failed"; exit 1; }

status=0
for archive in "$first"/*; do
    name=$(basename "$archive")
    if cmp -s "$archive" "$second/$name"; then
        echo "same bytes: $name"
    else
        echo "FAIL differs between two packings: $name"
        status=1
    fi
done
exit "$status"
