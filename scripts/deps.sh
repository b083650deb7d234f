# Sourced by run.sh and test.sh: installs the Debian packages the project needs when missing.
DM_PACKAGES=(
    cmake ninja-build g++ clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev
    libsqlite3-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev libgammu-dev
    xvfb xauth
    xdg-utils ccache python3 dbus-daemon
    ppp
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad fluid-soundfont-gm
    dpkg-dev
    fonts-wqy-microhei fonts-thai-tlwg fonts-dejavu-core
)

dm_install_deps() {
    local missing=()
    for p in "${DM_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
