# Debian packages of the project, sourced by the set-up scripts.
# BUILD_PACKAGES build and run the program; TEST_PACKAGES add the tests' tools and peers.
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libbz2-dev libssl-dev libssh2-1-dev
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
)
TEST_PACKAGES=(
  "${BUILD_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  7zip zip unzip libarchive-tools libxml2-utils python3 openssl
  openssh-server openssh-client dante-server tinyproxy time
)
# SCREENSHOT_PACKAGES run the program under a virtual display and save pictures of it.
SCREENSHOT_PACKAGES=(
  "${BUILD_PACKAGES[@]}"
  xvfb xauth x11-apps imagemagick fonts-dejavu-core
  trayer xdotool openbox
)
# DESKTOP_CHECK_PACKAGES drive the program on a virtual display with a window
# manager and a notification area (scripts/window-states-check.sh).
DESKTOP_CHECK_PACKAGES=(
  xvfb xauth x11-utils x11-apps trayer xdotool openbox wmctrl iproute2 procps
)
