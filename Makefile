# The two commands of the README: `make run` builds and starts the program, `make test`
# builds and runs every test, also in a sanitizer build. Both install missing Debian
# packages first: `make run` only what the program needs, `make test` the tools of the
# tests too, and the locales they run the program in.
RUN_PACKAGES := cmake g++ make libncurses-dev
# The tones go through ALSA.
RUN_PACKAGES += libasound2-dev
PACKAGES := $(RUN_PACKAGES) libgtest-dev tmux
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-run locales build build-asan run test test-plain test-asan test-clang bench clean
.PHONY: build-fuzz fuzz-smoke fuzz soak clean-fuzz pictures
.PHONY: install package reproducible warnings help
SOAK_KEYS ?= 1000000
SOAK_SEED ?= 1
# The fuzz targets need clang and its fuzzer and sanitizer runtimes.
PACKAGES += clang libclang-rt-14-dev
# The picture tests render the SVG files with a real renderer (rsvg-convert) and read the
# results back through libpng and expat.
PACKAGES += librsvg2-bin libpng-dev libexpat1-dev
# The package: built with debhelper (dpkg-buildpackage, fakeroot for a user who is not
# root) from the files git knows, checked by lintian; man and mandoc check the pages; file
# tells a stripped program.
PACKAGES += git dpkg-dev debhelper fakeroot lintian file man-db mandoc
# The program in a real xterm (Alt as xterm sends it): a virtual X server and the X test
# extension's keyboard.
PACKAGES += xvfb xterm xdotool
# The locales the tests run the program in: KOI8-R and CP1251 (Russian in a one-byte
# encoding), ISO-8859-1 (a character set without Cyrillic); C.UTF-8 comes with the C
# library. Each as NAME CHARSET, the form of /etc/locale.gen.
PACKAGES += locales
TEST_LOCALES := ru_RU.KOI8-R:KOI8-R ru_RU.CP1251:CP1251 en_US.ISO-8859-1:ISO-8859-1
# Where `make install` puts the program and its manual page (DESTDIR stages it).
PREFIX ?= /usr/local
# The version of the package and of its source directory.
VERSION := $(shell sed -n 's/^project.zok VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# $(call copy_tree,DIR): the files git knows here (tracked, or new and not ignored), as they
# are in the work tree, copied into DIR: a clean checkout of this tree.
copy_tree = mkdir -p $(1) && git ls-files -z -co --exclude-standard | \
	  tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C $(1)

# $(call install_missing,PACKAGES): the packages not installed yet, installed.
install_missing = missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

all: build

deps-run:
	@$(call install_missing,$(RUN_PACKAGES))

deps: locales

# The test locales generated where the C library cannot load them yet: their lines in
# /etc/locale.gen (the commented ones taken in, missing ones added), then locale-gen.
locales:
	@$(call install_missing,$(PACKAGES))
	@missing=""; for l in $(TEST_LOCALES); do \
	  name=$${l%%:*}; cs=$${l##*:}; \
	  [ "$$(LC_ALL=$$name locale charmap 2>/dev/null)" = "$$cs" ] || missing="$$missing $$l"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "generating the locales:$$missing"; \
	  for l in $$missing; do \
	    name=$${l%%:*}; cs=$${l##*:}; base=$${name%%.*}; \
	    for n in "$$name" "$$base"; do \
	      $(SUDO) sed -i "s/^# *\($$n $$cs\)$$/\1/" /etc/locale.gen; \
	    done; \
	    grep -Eq "^($$name|$$base) $$cs$$" /etc/locale.gen || echo "$$name $$cs" | $(SUDO) tee -a /etc/locale.gen >/dev/null; \
	  done; \
	  $(SUDO) locale-gen; \
	fi

# The plain build of make test: everything, every warning an error.
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_CGAL=OFF -DBUILD_TESTING=ON -DZOK_WERROR=ON >/dev/null
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZOK_SANITIZE=ON -DZOK_WERROR=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

# The program alone, without the tests and their tools.
run: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_CGAL=OFF -DBUILD_TESTING=OFF >/dev/null
	cmake --build build -j $(JOBS) --target zok
	./build/zok

test-plain: build
	cd build && ctest --output-on-failure -j $(JOBS)

# $(call unit_halves,DIR,ENV): DIR's unit tests in two processes at once, each one half of
# the tests (GoogleTest's shards) run one after another, so that both cores are busy and
# each process still shows a test using memory an earlier one released; the two outputs
# come after both have ended.
unit_halves = cd $(1) && for i in 0 1; do \
	  $(2) GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$$i ./unit_tests --gtest_brief=1 >unit_half$$i.log 2>&1 & \
	  eval p$$i=$$!; done; wait $$p0; r0=$$?; wait $$p1; r1=$$?; \
	  cat unit_half0.log unit_half1.log; [ $$r0 = 0 ] && [ $$r1 = 0 ]

# The sanitizer build runs its unit tests in two long processes (unit_halves), the other
# layers one process a test as ctest runs them.
test-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE unit
	$(call unit_halves,build-asan,ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ZOK_SOUND=)

test: test-plain test-asan
test: fuzz-smoke
test: test-clang

# The unit tests built and run with clang as well, so that the code stays within what both
# compilers take: build-clang, without optimisation or debug information but for the locate
# test (about 35 s of building on two cores, 11 s of running; at -O1 throughout, 55 s and
# 9 s).
test-clang: deps
	cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ -DZOK_CGAL=OFF -DZOK_WERROR=ON >/dev/null
	cmake --build build-clang -j $(JOBS) --target unit_tests
	$(call unit_halves,build-clang,ZOK_SOUND=)

# The benchmark, and the comparison with CGAL (Debian's libcgal-dev, needed by nothing else;
# GNU time measures zok-locate's largest resident size there, taskset pins it to its
# processors); last, zok_targets: the speed targets as one table.
BENCH_PACKAGES := libcgal-dev time
bench: build
	@missing=""; for p in $(BENCH_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_CGAL=ON >/dev/null
	cmake --build build -j $(JOBS) --target zok_bench zok_descent zok_tree_bench zok_edit_bench zok_cgal zok-locate zok_locate_cgal zok_targets
	./build/zok_bench
	./build/zok_descent
	./build/zok_tree_bench
	./build/zok_edit_bench
	./build/zok_cgal
	./build/zok_locate_cgal ./build/zok-locate
	./build/zok_targets ./build/zok-locate

# The pictures of the built-in example (also with far points), the second example and
# graphs of 261 and 999 edges, written to build/pictures and rendered to PNG beside them.
pictures: build
	mkdir -p build/pictures
	./build/zok_pictures build/pictures
	for f in build/pictures/*.svg; do rsvg-convert -o "$${f%.svg}.png" "$$f" || exit 1; done

# The program and its manual page under PREFIX (and DESTDIR, when staged for a package).
install: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_CGAL=OFF -DBUILD_TESTING=OFF >/dev/null
	cmake --build build -j $(JOBS) --target zok zok-locate
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The Debian package, built by debhelper from debian/ in a clean copy of the tracked files
# (build/package/zok-VERSION): build/package/zok_VERSION_ARCH.deb beside the source package.
# The maintainer is the packager's DEBFULLNAME and DEBEMAIL, where DEBEMAIL is set.
package: deps
	rm -rf build/package
	$(call copy_tree,build/package/zok-$(VERSION))
	cd build/package/zok-$(VERSION) && dpkg-buildpackage -us -uc
	lintian -I --pedantic build/package/zok_$(VERSION)_*.changes

# The programs built with GCC and with clang, at -O2 and at -O3, every warning an error
# (make test builds at -O2 with GCC and without optimisation with clang only).
warnings: deps-run
	@$(call install_missing,clang)
	for c in g++ clang++; do for o in O2 O3; do \
	  cmake -S . -B build-warn-$$c-$$o -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=$$c "-DCMAKE_CXX_FLAGS=-$$o" \
	    -DBUILD_TESTING=OFF -DZOK_WERROR=ON >/dev/null && \
	  cmake --build build-warn-$$c-$$o -j $(JOBS) --target zok zok-locate >/dev/null || exit 1; \
	done; done
	@echo "zok and zok-locate without a warning: GCC and clang, -O2 and -O3"

# The programs built twice, from copies of the source in two directories of different
# names, each with a build tree of its own: the two must be the same to the byte.
reproducible: deps-run
	rm -rf build-repro
	for d in one/zok second/src; do \
	  $(call copy_tree,build-repro/$$d) && \
	  cmake -S build-repro/$$d -B build-repro/$$d-build -DBUILD_TESTING=OFF >/dev/null && \
	  cmake --build build-repro/$$d-build -j $(JOBS) --target zok zok-locate >/dev/null || exit 1; \
	done
	cmp build-repro/one/zok-build/zok build-repro/second/src-build/zok
	cmp build-repro/one/zok-build/zok-locate build-repro/second/src-build/zok-locate
	@echo "zok and zok-locate the same to the byte from both directories"

clean:
	rm -rf build build-asan build-clang build-repro build-warn-*
clean: clean-fuzz

# Fuzzing (tests/fuzz, libFuzzer): build-fuzz holds the clang build, the growing corpora
# (corpus/TARGET, started from tests/fuzz/seeds/TARGET), findings and logs.
FUZZ_TARGETS := lib form calc keys term edges
FUZZ_SMOKE ?= 4
FUZZ_TIME ?= 600
FUZZ_JOBS ?= 3
# The user's own sound setting stays out of the fuzz and soak runs, as out of the tests.
FUZZ_ENV := ASAN_OPTIONS=quarantine_size_mb=8:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ZOK_SOUND=
fuzz_opts_lib := -dict=tests/fuzz/lib.dict -max_len=4096
fuzz_opts_form := -max_len=4096
fuzz_opts_calc := -max_len=16384
fuzz_opts_keys := -max_len=2048 -len_control=0
fuzz_opts_term := -max_len=4096
fuzz_opts_edges := -max_len=65536
# $(call fuzz_run,TARGET,SECONDS,LOG,CORPUS): one run of a target from its seeds and the
# corpus directory; any finding fails it.
fuzz_run = $(FUZZ_ENV) ./build-fuzz/fuzz_$(1) -max_total_time=$(2) -timeout=30 \
  -rss_limit_mb=2048 -print_final_stats=1 $(fuzz_opts_$(1)) \
  -artifact_prefix=$(CURDIR)/build-fuzz/findings/$(1)- $(4) tests/fuzz/seeds/$(1) \
  >build-fuzz/logs/$(3).log 2>&1 || { tail -40 build-fuzz/logs/$(3).log; exit 1; }; \
  grep -E '^stat::number_of_executed_units|^Done' build-fuzz/logs/$(3).log

build-fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" -DZOK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DZOK_WERROR=ON >/dev/null
	cmake --build build-fuzz -j $(JOBS) $(foreach t,$(FUZZ_TARGETS),--target fuzz_$(t))
	mkdir -p build-fuzz/findings build-fuzz/logs $(foreach t,$(FUZZ_TARGETS),build-fuzz/corpus/$(t))

# A few seconds per target, inside `make test`, JOBS targets at a time (each fuzzes on one
# core), each one's lines together: from the seeds alone, so that its time does not grow
# with the long runs' corpora.
fuzz-smoke: build-fuzz
	@$(MAKE) --no-print-directory --output-sync=target -j $(JOBS) $(FUZZ_TARGETS:%=fuzz-smoke-%)

smoke_target = $(@:fuzz-smoke-%=%)
$(FUZZ_TARGETS:%=fuzz-smoke-%):
	@echo "fuzz_$(smoke_target): $(FUZZ_SMOKE) s"; rm -rf build-fuzz/smoke/$(smoke_target); \
	  mkdir -p build-fuzz/smoke/$(smoke_target); \
	  $(call fuzz_run,$(smoke_target),$(FUZZ_SMOKE),$(smoke_target)-smoke,build-fuzz/smoke/$(smoke_target))

# The long run: FUZZ_TIME seconds per target, FUZZ_JOBS targets at a time; logs in
# build-fuzz/logs/TARGET.log, findings in build-fuzz/findings/TARGET-*.
fuzz: build-fuzz
	$(MAKE) -j $(FUZZ_JOBS) $(foreach t,$(FUZZ_TARGETS),fuzz-$(t))

$(foreach t,$(FUZZ_TARGETS),fuzz-$(t)):
	@$(call fuzz_run,$(@:fuzz-%=%),$(FUZZ_TIME),$(@:fuzz-%=%),build-fuzz/corpus/$(@:fuzz-%=%))

# The soak run: SOAK_KEYS random keys through the whole program under the sanitizers
# (the test suite runs 50,000 of them in both builds).
soak: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ZOK_SOUND= \
	  ./zok_soak $(SOAK_KEYS) $(SOAK_SEED)

clean-fuzz:
	rm -rf build-fuzz

help:
	@echo "make all          the default: the same as make build"
	@echo "make run          build and start the program (build/zok)"
	@echo "make build        the plain build in build/ (the program, the tests, the tools), warnings as errors"
	@echo "make build-asan   the AddressSanitizer + UBSan build in build-asan/"
	@echo "make test         every test in both builds, then a short run of each fuzz target"
	@echo "make test-plain   the tests of the plain build"
	@echo "make test-asan    the tests of the sanitizer build"
	@echo "make test-clang   the unit tests built with clang and run, in build-clang/"
	@echo "make install      the program and its manual page into PREFIX (/usr/local); DESTDIR stages"
	@echo "make package      the Debian package build/package/zok_VERSION_ARCH.deb (debhelper), lintian on it"
	@echo "make reproducible the programs built in two directories, compared to the byte"
	@echo "make warnings     the programs built by GCC and clang at -O2 and -O3, warnings as errors"
	@echo "make pictures     the example pictures in build/pictures (SVG and PNG)"
	@echo "make bench        the benchmark, and the comparison with CGAL"
	@echo "make fuzz         every fuzz target for FUZZ_TIME seconds (600), FUZZ_JOBS at a time (3)"
	@echo "make fuzz-TARGET  one fuzz target (lib, form, calc, keys, term) for FUZZ_TIME seconds"
	@echo "make fuzz-smoke   every fuzz target for FUZZ_SMOKE seconds (4)"
	@echo "make build-fuzz   the clang build of the fuzz targets in build-fuzz/"
	@echo "make soak         SOAK_KEYS random keys (1000000) through the program, sanitizer build"
	@echo "make deps         install the missing Debian packages and generate the test locales"
	@echo "make deps-run     install the missing Debian packages the program needs"
	@echo "make locales      the same as make deps"
	@echo "make clean        remove build/, build-asan/, build-clang/, build-repro/, build-warn-*/ and build-fuzz/"
	@echo "make clean-fuzz   remove build-fuzz/"
	@echo "make help         this list"
