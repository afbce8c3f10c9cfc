#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent: when
# everything is present it only asks dpkg and returns at once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libgl1-mesa-dri
  libbullet-dev libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core libstb-dev libglm-dev
  libsqlite3-dev libpq-dev libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev clang-format-14
  help2man appstream desktop-file-utils
)

# Optional: the PostgreSQL server, only for the tests of the services server's PostgreSQL back
# end (they are skipped without it). `setup.sh --optional` installs it too.
optional=(postgresql)
if [ "${1:-}" = --optional ]; then packages+=("${optional[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
