# Sourced by run.sh and test.sh: installs the Debian packages the project needs, once.
QZ32_PACKAGES="build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libfreetype-dev libpng-dev zlib1g-dev fonts-liberation sox"
QZ32_TEST_PACKAGES="xvfb xauth imagemagick python3-dbf python3-dbfread libgif-dev"
# Only tools/fuzz.sh needs these: clang and its libFuzzer runtime.
QZ32_FUZZ_PACKAGES="clang libclang-rt-14-dev"

qz32_install() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
