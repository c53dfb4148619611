#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   tools/install-deps.sh          build and test
#   tools/install-deps.sh --fuzz   also clang and its fuzzing runtime
set -euo pipefail

pkgs=(make cmake ninja-build g++ ccache
      nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev libxml2-utils libpng-dev file jq
      libjpeg-dev tidy chromium)
if [[ "${1:-}" == "--fuzz" ]]; then
    pkgs+=(clang libclang-rt-dev lld)
fi

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
