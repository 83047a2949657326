#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

paquets=(
  cmake ninja-build g++ pkg-config
  # The layout check of CI (format-check).
  clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n
  famfamfam-silk famfamfam-flag-png
  sqlite3 libsqlite3-dev
  # The rate downloads.
  libcurl4-openssl-dev
  # The printed wine list's fonts (DejaVu Sans Mono for the body, DejaVu
  # Serif for the titles); the tests read the printed PDF back.
  fonts-dejavu-core poppler-utils
  # A font with ideographs, wider than a column of the list: the tests print
  # them to see that such a text is cut to its place.
  fonts-droid-fallback
  # The tests of the whole program under a window manager: a virtual
  # screen, openbox, and the tools that read the windows' places (xprop,
  # xwininfo) and type keys.
  xvfb openbox x11-utils xdotool
)

manquants=()
for p in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done

((${#manquants[@]})) || exit 0

echo "Installing: ${manquants[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "deps.sh: these packages are missing and this user is not root, without sudo to install them:" >&2
    echo "  ${manquants[*]}" >&2
    echo "Install them as root (apt-get install ${manquants[*]}), or run this script as root." >&2
    exit 1
  fi
  sudo=(sudo)
fi

# sudo clears the environment: the variable goes through env. Another apt
# at work (an unattended upgrade) is waited for on the dpkg lock, and a
# failed run (the package lists' lock, which the time-out does not cover,
# or a mirror out of reach) is tried again.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
essaie() {
  local n
  for n in 1 2 3; do
    if "$@"; then
      return 0
    fi
    if ((n < 3)); then
      echo "deps.sh: '$*' failed, trying again in $((n * 20)) s" >&2
      sleep $((n * 20))
    fi
  done
  echo "deps.sh: '$*' failed three times" >&2
  return 1
}
essaie "${apt[@]}" update -qq
essaie "${apt[@]}" install -y -qq --no-install-recommends "${manquants[@]}"
