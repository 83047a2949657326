#!/usr/bin/env bash
# Builds Tonnelix and starts it on the cellar beside the program (a starter
# cellar is made there the first time).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONNELIX_TESTS=OFF
cmake --build build
exec ./build/bin/Tonnelix "$@"
