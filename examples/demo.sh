#!/bin/sh
# Runs the kvrun demos: ./examples/demo.sh BUILD_DIR (make demo passes
# build/default). The drag demo and the dialog demo read their forms from
# examples/ and write their pictures to out/demo/. Exits non-zero on failure.
set -eu
build=${1:-build/default}
here=$(cd "$(dirname "$0")" && pwd)
kvrun="$(cd "$build" && pwd)/tools/kvrun"
if [ ! -x "$kvrun" ]; then
  echo "demo.sh: $kvrun not found; build first (make build)" >&2
  exit 1
fi
"$kvrun" "$here/demo.kv"
pictures="$here/../out/demo"
mkdir -p "$pictures"
rm -f "$pictures"/*.png
echo
(cd "$here" && "$kvrun" drag.kv)
echo
(cd "$here" && "$kvrun" dialog.kv)
echo
echo "pictures of the drag demo (1 to 6) and of the dialog demo (7 and 8):"
for f in "$pictures"/*.png; do echo "  $(cd "$(dirname "$f")" && pwd)/$(basename "$f")"; done
