#!/usr/bin/env bash
# Installs the Debian packages Skurrow needs to build, test and play, when any
# is missing. Uses apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang clang-format libclang-rt-14-dev python3 dbus-daemon
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6 libsdl2-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xdotool x11-apps x11-utils xauth imagemagick openbox
  desktop-file-utils appstream man-db dpkg-dev file lintian
  emscripten chromium
)
# Node and npm run the browser tests; a node installed from elsewhere (with
# its own npm) is kept rather than replaced by Debian's.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The browser tests' node packages, exactly as locked; puppeteer-core drives
# Debian's Chromium and never downloads a browser of its own.
install_node_packages() {
  local web_tests
  web_tests="$(dirname "$0")/../tests/web"
  if [ ! -d "$web_tests/node_modules/puppeteer-core" ]; then
    (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
  fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_node_packages
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_node_packages
