#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail
packages=(cmake make g++ libgtest-dev libbenchmark-dev libgumbo-dev duktape-dev libgd-dev libtiff-dev
          libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev pkg-config
          liblitehtml-dev libcairo2-dev libpango1.0-dev fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core
          libfltk1.3-dev libx11-dev xvfb xdotool libmimalloc-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
$sudo_cmd apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
