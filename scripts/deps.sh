#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

paquets=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n
  famfamfam-silk famfamfam-flag-png
  sqlite3 libsqlite3-dev
  # The rate downloads: libcurl, and libproxy for the system's proxy
  # settings.
  libcurl4-openssl-dev libproxy-dev
  # The printed wine list's fonts (DejaVu Sans Mono for the body, DejaVu
  # Serif for the titles); the tests read the printed PDF back.
  fonts-dejavu-core poppler-utils
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done

if ((${#manquants[@]})); then
  echo "Installing: ${manquants[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
