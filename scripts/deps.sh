#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing.
set -euo pipefail
PKGS=(build-essential clang libclang-rt-dev cmake ninja-build pkg-config git
      libbullet-dev libglm-dev nlohmann-json3-dev libstb-dev libsdl2-dev
      libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth
      fonts-dejavu-core fonts-wqy-microhei
      libgtest-dev libgmock-dev libbenchmark-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
