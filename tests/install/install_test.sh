#!/bin/sh
# The program as a packager and a user meet it: the build tree installed (staged with
# DESTDIR, and under a plain prefix), the staged program run, the manual pages checked
# (man, mandoc's lint, the page under LANG=C), `make install` and `make help`, the Debian
# package built with debhelper from a clean copy of the tree, lintian on it, installed
# with dpkg into a root of its own, used there and removed, and the programs built without
# the tests in another directory, to the same bytes as the build tree's.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION
src=$1
build=$2
version=$3
tmp=$(mktemp -d)
tmuxsock="zokinstall$$"
trap 'TMUX_TMPDIR=$tmp tmux -L $tmuxsock kill-server 2>/dev/null; [ -z "$notest" ] || wait "$notest"; rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8
# The machine is shared: two jobs for every build here.
export DEB_BUILD_OPTIONS=parallel=2
unset DEBFULLNAME DEBEMAIL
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

# Every installed file is a program or a manual page, and these are among them.
installed_as_expected() {
    root=$1
    for p in zok zok-locate; do
        check "bin/$p installed and executable under $root" test -x "$root/bin/$p"
        check "share/man/man1/$p.1 installed as in the tree under $root" \
            cmp -s "$src/doc/$p.1" "$root/share/man/man1/$p.1"
    done
    stray=$(cd "$root" && find . -type f ! -path './bin/*' ! -path './share/man/man1/*.1')
    [ -z "$stray" ] || fail "installed besides the programs and their pages: $stray"
}

# The files git knows in the source tree, as the work tree has them, copied into $1: a
# clean checkout, without any build tree.
clean_copy() {
    mkdir -p "$1"
    (cd "$src" && git ls-files -z -co --exclude-standard |
        tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$1"
}

# The build without the tests (checked at the end) starts now, beside everything else.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
(
    d=one/src
    clean_copy "$tmp/$d"
    if ! cmake -S "$tmp/$d" -B "$tmp/$d-objects" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)" \
        -DCMAKE_CXX_FLAGS="$(cached CMAKE_CXX_FLAGS)" >"$tmp/notest.log" 2>&1; then
        echo configure >"$tmp/notest.status"
    elif ! cmake --build "$tmp/$d-objects" --target zok zok-locate -j 1 >"$tmp/notest.log" 2>&1; then
        echo build >"$tmp/notest.status"
    else
        echo 0 >"$tmp/notest.status"
    fi
) &
notest=$!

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

# --- the manual pages: no warning of man or of mandoc's lint, a header of their own, and
# under LANG=C no word lost (Cyrillic the device cannot show is spelt in Latin there) ---
for page in zok.1 zok-locate.1; do
    warnings=$(MANWIDTH=80 man --warnings -l "$src/doc/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
    lint=$(mandoc -Tlint "$src/doc/$page" 2>&1)
    [ -z "$lint" ] || fail "mandoc -Tlint on $page: $lint"
    shown=$(MANWIDTH=80 LANG=C LC_ALL=C man -l "$src/doc/$page" 2>&1)
    printf '%s\n' "$shown" | head -1 | grep -q "User Commands" || fail "$page's header: $(printf '%s\n' "$shown" | head -1)"
    case "$shown" in *"BSD General Commands"*) fail "$page: a BSD header" ;; esac
    printf '%s\n' "$shown" | grep -nF -e '""' -e '???' && fail "$page under LANG=C: an empty quote or question marks"
    printf '%s\n' "$shown" | LC_ALL=C grep -nP '[^\x00-\x7F]' && fail "$page under LANG=C: bytes that are not ASCII"
done
MANWIDTH=80 man -l "$src/doc/zok.1" 2>/dev/null | grep -q "Схема" || fail "zok(1) in UTF-8 names no Схема"
for section in "EXIT STATUS" KEYS ENVIRONMENT FILES; do
    MANWIDTH=80 man -l "$src/doc/zok.1" 2>/dev/null | grep -q "^$section" || fail "zok(1) renders no $section"
done

# --- make install passes PREFIX and DESTDIR on; make help names every target ---
make -s -n -C "$src" install PREFIX=/opt/p DESTDIR=/d/s 2>/dev/null |
    grep -q 'DESTDIR="/d/s" cmake --install build --prefix "/opt/p"' ||
    fail "make install does not pass PREFIX and DESTDIR to cmake --install"
help=$(make -s -C "$src" help)
for t in $(sed -n 's/^\([a-z][a-z0-9-]*\):\([^=]\|$\).*/\1/p' "$src/Makefile" | sort -u); do
    printf '%s\n' "$help" | grep -q "^make $t " || fail "make help has no line for $t"
done

# --- the Debian package: dpkg-buildpackage -us -uc in a clean copy, lintian on it ---
pkg="$tmp/pkg"
clean_copy "$pkg/zok-$version"
arch=$(dpkg --print-architecture)
deb="$pkg/zok_${version}_$arch.deb"
if ! (cd "$pkg/zok-$version" && dpkg-buildpackage -us -uc) >"$tmp/package.log" 2>&1; then
    tail -30 "$tmp/package.log"
    fail "dpkg-buildpackage -us -uc"
elif [ ! -f "$deb" ]; then
    fail "no package $deb: $(ls "$pkg")"
else
    echo "--- lintian -I --pedantic on the package and its source:"
    lintian -I --pedantic --fail-on error,warning,info,pedantic "$pkg/zok_${version}_$arch.changes" \
        >"$tmp/lintian.log" 2>&1
    status=$?
    grep -v "running with root privileges" "$tmp/lintian.log"
    echo "--- lintian: end, status $status"
    [ "$status" = 0 ] || fail "lintian names tags (above)"

    listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
    expected=$(printf '%s\n' ./usr/bin/zok ./usr/bin/zok-locate ./usr/share/doc/zok/README.md.gz \
        ./usr/share/doc/zok/changelog.gz ./usr/share/doc/zok/copyright \
        ./usr/share/man/man1/zok-locate.1.gz ./usr/share/man/man1/zok.1.gz | sort)
    [ "$listing" = "$expected" ] || fail "the package holds: $listing"
    [ "$(dpkg-deb -f "$deb" Package)" = zok ] || fail "package name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version: $(dpkg-deb -f "$deb" Version)"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "zok developers <zok@zok.invalid>" ] ||
        fail "the default maintainer: $(dpkg-deb -f "$deb" Maintainer)"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in 'libc6 (>=' libncursesw6 libtinfo6 libasound2 'libstdc++6 (>='; do
        case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
    done
    case "$depends" in *gtest*) fail "Depends names GoogleTest: $depends" ;; esac
    [ -f "$pkg/zok-dbgsym_${version}_$arch.deb" ] || fail "no debug symbols package"
    dpkg-deb -x "$deb" "$tmp/unpacked"
    file "$tmp/unpacked/usr/bin/zok" | grep -q ", stripped" || fail "the packaged program is not stripped"
    zcat "$tmp/unpacked/usr/share/man/man1/zok.1.gz" | cmp -s - "$src/doc/zok.1" || fail "the packaged zok.1"

    # Installed with dpkg into a root of its own, used from its /usr, removed: nothing left
    # but dpkg's own records.
    root="$tmp/root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    : >"$root/var/lib/dpkg/status"
    : >"$root/var/lib/dpkg/available"
    dpkgr() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
    check "dpkg -i" dpkgr -i "$deb" >"$tmp/dpkg.log" 2>&1 || cat "$tmp/dpkg.log"
    [ "$(dpkgr -s zok 2>/dev/null | sed -n 's/^Status: //p')" = "install ok installed" ] || fail "zok not installed"
    out=$("$root/usr/bin/zok" --version </dev/null)
    [ "$out" = "zok $version" ] || fail "the installed zok's --version: '$out'"
    printf '10 0 10 20\n30 0 30 20\n10 0 30 20\n' >"$tmp/g.txt"
    out=$(echo "20 5" | "$root/usr/bin/zok-locate" --tsv "$tmp/g.txt")
    [ "$out" = "$(printf '20\t5\t10\t0\t30\t20\t30\t0\t30\t20')" ] || fail "the installed zok-locate: '$out'"
    for p in zok zok-locate; do
        MANWIDTH=80 man -M "$root/usr/share/man" "$p" 2>/dev/null | grep -q "^SYNOPSIS" ||
            fail "man $p from the installed pages"
    done
    check "dpkg --purge" dpkgr --purge zok >"$tmp/dpkg.log" 2>&1 || cat "$tmp/dpkg.log"
    left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' ! -path './var/lib/dpkg/*')
    [ -z "$left" ] || fail "left after the removal: $left"

    # The maintainer is the packager's: DEBFULLNAME and DEBEMAIL, the package made again.
    if (cd "$pkg/zok-$version" && DEBFULLNAME="Ann Packer" DEBEMAIL=ann@example.org dpkg-buildpackage -us -uc -b -nc) \
        >"$tmp/package2.log" 2>&1; then
        [ "$(dpkg-deb -f "$deb" Maintainer)" = "Ann Packer <ann@example.org>" ] ||
            fail "DEBFULLNAME and DEBEMAIL: the maintainer is $(dpkg-deb -f "$deb" Maintainer)"
    else
        tail -20 "$tmp/package2.log"
        fail "dpkg-buildpackage with DEBFULLNAME and DEBEMAIL"
    fi
fi

# --- without the tests, GoogleTest hidden: the programs built from a copy of the source in
# a directory of another name and length, with the build tree's own type and compiler, to
# the same bytes as the build tree's programs (built beside the tests: the tests add nothing
# to the programs, and neither directory's path may be in them); built in the background
# from the start, on one processor, where the package's build and lintian leave one idle ---
wait "$notest"
case "$(cat "$tmp/notest.status" 2>/dev/null)" in
    0) ;;
    configure) tail -20 "$tmp/notest.log"; fail "configure with BUILD_TESTING=OFF and GoogleTest hidden" ;;
    *) tail -20 "$tmp/notest.log"; fail "the programs built without the tests in one/src" ;;
esac
out=$("$tmp/one/src-objects/zok" --version </dev/null)
[ "$out" = "zok $version" ] || fail "--version of the build without tests: '$out'"
for p in zok zok-locate; do
    cmp -s "$tmp/one/src-objects/$p" "$build/$p" ||
        fail "$p differs between the build tree and the build without tests in another directory"
done
strings -a "$tmp/one/src-objects/zok" | grep -q "$tmp" && fail "the build directory's path is in the program"

[ $failed = 0 ] && echo "install, pages, package, dpkg, lintian and the reproducible build: all as expected"
exit $failed
