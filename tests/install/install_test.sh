#!/bin/sh
# The program as a packager and a user meet it: the build tree installed (staged with
# DESTDIR, and under a plain prefix), the staged program run, the manual page checked,
# `make install` and `make help`, the Debian package made and listed, and a build without
# the tests that never looks for GoogleTest.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION
src=$1
build=$2
version=$3
tmp=$(mktemp -d)
tmuxsock="zokinstall$$"
trap 'TMUX_TMPDIR=$tmp tmux -L $tmuxsock kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# check WHAT COMMAND...: the command must succeed.
check() {
    what=$1
    shift
    "$@" && return 0
    fail "$what"
    return 1
}

# Every installed file is a program or a manual page, and these two are among them.
installed_as_expected() {
    root=$1
    check "bin/zok installed and executable under $root" test -x "$root/bin/zok"
    check "share/man/man1/zok.1 installed as in the tree under $root" \
        cmp -s "$src/doc/zok.1" "$root/share/man/man1/zok.1"
    check "bin/zok-locate installed and executable under $root" test -x "$root/bin/zok-locate"
    check "share/man/man1/zok-locate.1 installed as in the tree under $root" \
        cmp -s "$src/doc/zok-locate.1" "$root/share/man/man1/zok-locate.1"
    stray=$(cd "$root" && find . -type f ! -path './bin/*' ! -path './share/man/man1/*.1')
    [ -z "$stray" ] || fail "installed besides the programs and their pages: $stray"
}

# --- cmake --install: staged with DESTDIR, and under a prefix ---
mkdir -p "$tmp/stage" "$tmp/work"
check "cmake --install with DESTDIR" \
    env DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >"$tmp/install.log"
installed_as_expected "$tmp/stage/usr"
check "cmake --install --prefix" cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log"
installed_as_expected "$tmp/prefix"

# The staged program answers from any directory, without a terminal.
zok="$tmp/stage/usr/bin/zok"
out=$(cd "$tmp/work" && "$zok" --version </dev/null)
rc=$?
[ "$rc" = 0 ] && [ "$out" = "zok $version" ] || fail "staged --version: rc $rc, '$out'"
out=$(cd "$tmp/work" && "$zok" --help </dev/null)
rc=$?
[ "$rc" = 0 ] && printf '%s\n' "$out" | grep -q "zok --help | -h | --version" ||
    fail "staged --help: rc $rc"

# ... and runs in a terminal from a directory of its own: the menu bar, then Alt+X, 0.
TMUX_TMPDIR=$tmp tmux -L $tmuxsock -f /dev/null new-session -d -x 80 -y 25 -c "$tmp/work" \
    "env ZOK_SOUND=off LANG=C.UTF-8 TERM=xterm-256color '$zok' 1 2; echo \$? >'$tmp/rc'; sleep 60"
shown=no
for i in $(seq 100); do
    if TMUX_TMPDIR=$tmp tmux -L $tmuxsock capture-pane -p | grep -q "Описания"; then
        shown=yes
        break
    fi
    sleep 0.05
done
[ $shown = yes ] || fail "the staged program shows no menu bar in a terminal"
TMUX_TMPDIR=$tmp tmux -L $tmuxsock send-keys M-x
for i in $(seq 100); do
    [ -s "$tmp/rc" ] && break
    sleep 0.05
done
[ "$(cat "$tmp/rc" 2>/dev/null)" = 0 ] || fail "Alt+X in the staged program: exit '$(cat "$tmp/rc" 2>/dev/null)'"

# --- the manual page renders without a warning ---
for page in zok.1 zok-locate.1; do
    warnings=$(MANWIDTH=80 man --warnings -l "$src/doc/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
done
MANWIDTH=80 man -l "$src/doc/zok.1" 2>/dev/null | grep -q "EXIT STATUS" || fail "the page renders no EXIT STATUS"

# --- make install passes PREFIX and DESTDIR on; make help names every target ---
make -s -n -C "$src" install PREFIX=/opt/p DESTDIR=/d/s 2>/dev/null |
    grep -q 'DESTDIR="/d/s" cmake --install build --prefix "/opt/p"' ||
    fail "make install does not pass PREFIX and DESTDIR to cmake --install"
help=$(make -s -C "$src" help)
for t in $(sed -n 's/^\([a-z][a-z0-9-]*\):\([^=]\|$\).*/\1/p' "$src/Makefile" | sort -u); do
    printf '%s\n' "$help" | grep -q "^make $t " || fail "make help has no line for $t"
done

# --- the Debian package, made from this build tree ---
check "cpack" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    cat "$tmp/cpack.log"
deb="$tmp/pkg/zok_${version}-1_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    fail "no package $deb: $(ls "$tmp/pkg")"
else
    listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
    for f in ./usr/bin/zok ./usr/share/man/man1/zok.1 ./usr/bin/zok-locate ./usr/share/man/man1/zok-locate.1; do
        printf '%s\n' "$listing" | grep -qx "$f" || fail "$f not in the package"
    done
    stray=$(printf '%s\n' "$listing" | grep -v '/$' | grep -v '^\./usr/bin/' | grep -v '^\./usr/share/man/man1/')
    [ -z "$stray" ] || fail "in the package besides the programs and their pages: $stray"
    [ "$(dpkg-deb -f "$deb" Package)" = zok ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "package version"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in 'libc6 (>=' libncursesw6 libtinfo6 libasound2 'libstdc++6 (>='; do
        case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
    done
    case "$depends" in *gtest*) fail "Depends names GoogleTest: $depends" ;; esac
    dpkg-deb -x "$deb" "$tmp/unpacked"
    file "$tmp/unpacked/usr/bin/zok" | grep -q ", stripped" || fail "the packaged program is not stripped"
    out=$("$tmp/unpacked/usr/bin/zok" --version </dev/null)
    [ "$out" = "zok $version" ] || fail "the packaged program's --version: '$out'"
    out=$("$tmp/unpacked/usr/bin/zok-locate" --version </dev/null)
    [ "$out" = "zok-locate $version" ] || fail "the packaged zok-locate's --version: '$out'"
fi

# --- without the tests: GoogleTest hidden, only the program built ---
if cmake -S "$src" -B "$tmp/notest" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-g0 >"$tmp/notest.log" 2>&1; then
    check "the program built without the tests" \
        cmake --build "$tmp/notest" --target zok -j 2 >"$tmp/notest.log" 2>&1 || tail -20 "$tmp/notest.log"
    out=$("$tmp/notest/zok" --version </dev/null)
    [ "$out" = "zok $version" ] || fail "--version of the build without tests: '$out'"
else
    tail -20 "$tmp/notest.log"
    fail "configure with BUILD_TESTING=OFF and GoogleTest hidden"
fi

[ $failed = 0 ] && echo "install, page, package and the build without tests: all as expected"
exit $failed
