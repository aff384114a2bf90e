# The two commands a newcomer needs: `make play` and `make test`.
#
#   build/          the test tree: AddressSanitizer and UndefinedBehaviorSanitizer, every test
#   build/play/     the player's tree: optimised, no sanitizers, no tests or benchmarks
#   build/perf/     the benchmarks' tree, optimised
#   build/package/  the Debian package's tree, optimised
BUILD ?= build
JOBS ?= $(shell nproc)
# The tests wait now and then (for a child program, a socket, a lock another process holds):
# one test more than there are build jobs keeps the processors busy meanwhile.
CTEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
# The engine and the game under test compile at -O2 with both sanitizers; the test programs'
# own sources at -Og, sharing one precompiled GoogleTest. Debug information is the line
# tables (-g1), all that a sanitizer's report or a backtrace reads (inlined frames too),
# which compile 15-25 % quicker than -g's variables and types. Links go through mold or lld.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMBLE_SANITIZE=ON -DBRIMBLE_ASSERTS=ON -DBRIMBLE_WERROR=ON \
	"-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
	-DBRIMBLE_TEST_CODE_FLAGS=-Og -DBRIMBLE_TEST_PCH=ON -DBRIMBLE_FAST_LINK=ON
PLAY_BUILD ?= $(BUILD)/play
PERF_BUILD ?= $(BUILD)/perf
PACKAGE_BUILD ?= $(BUILD)/package
# The ARM64 tree: the test tree's flags, cross-built, UBSan alone (ASan does not run under
# qemu-user), no benchmarks.
ARM64_BUILD ?= $(BUILD)/arm64
ARM64_SYSROOT ?= /var/cache/brimble/sysroot-arm64
ARM64_CMAKE_FLAGS ?= $(CMAKE_FLAGS) -DBRIMBLE_SANITIZERS=undefined -DBRIMBLE_BUILD_BENCH=OFF \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DBRIMBLE_SYSROOT=$(ARM64_SYSROOT)

.PHONY: all deps test-deps configure build play test test-arm64 bench package format tidy clean

all: build

deps:
	@scripts/deps

# Configured again when this file changes, so a tree made before picks up new flags.
$(BUILD)/CMakeCache.txt: Makefile
	@scripts/deps test
	scripts/configure $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

test-deps:
	@scripts/deps test

build: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The game window, from the player's tree: only what building and running need is
# installed, and only the program, its library, its assets and what installing them copies
# are built (so `cmake --install build/play` works next). ARGS go to the game.
play:
	@scripts/deps play
	scripts/configure $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_SANITIZE=OFF -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF
	cmake --build $(PLAY_BUILD) -j $(JOBS) --target brimble_player
	$(PLAY_BUILD)/brimble $(ARGS)

test: build
	@scripts/format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(CTEST_JOBS) --timeout 600
	@if [ -x scripts/tsan-tests ]; then JOBS=$(JOBS) scripts/tsan-tests $(BUILD)/tsan; fi
	@if [ -x scripts/fuzz-smoke ]; then scripts/fuzz-smoke; fi

# The whole suite cross-built for aarch64 and run under qemu-user; the build machine's own
# tools (rsvg-convert, optipng, javac) still come from scripts/deps.
test-arm64:
	@scripts/deps test
	@scripts/deps-arm64 $(ARM64_SYSROOT)
	scripts/configure $(ARM64_BUILD) $(ARM64_CMAKE_FLAGS)
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(CTEST_JOBS) --timeout 600

# Benchmarks build without sanitizers, optimised, in a tree of their own; then the windowed
# comparison with a bare SDL program runs under a virtual X server, and the page's with a
# bare WebGL page in chromium (bench/web).
bench:
	@scripts/deps bench
	scripts/configure $(PERF_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_BUILD_TESTS=OFF
	cmake --build $(PERF_BUILD) -j $(JOBS) --target bench_all
	@status=0; scripts/run-bench $(PERF_BUILD) || status=1; \
	  scripts/window-bench $(PERF_BUILD) || status=1; \
	  { $(MAKE) --no-print-directory web-build && node bench/web/run.mjs --site $(WEB_SITE); } || status=1; \
	  exit $$status

# The Debian packages (brimble, brimble-data), from an optimised tree without sanitizers built
# with Debian's hardening flags, then judged by lintian and installed, run and purged for real.
package:
	@scripts/deps package
	scripts/configure $(PACKAGE_BUILD) -C packaging/DebianBuildFlags.cmake -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_SANITIZE=OFF -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF -DBRIMBLE_MANUAL=ON
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/*.deb
	cd $(PACKAGE_BUILD) && cpack
	@packaging/check-package $(PACKAGE_BUILD)

# The browser build's toolchain: Debian's emscripten and chromium, the web libraries built
# from Debian's sources (scripts/deps-web), and the page tests' playwright-core from npm.
.PHONY: web-deps
web-deps:
	@scripts/deps-web
	cd tests/web && npm ci --no-audit --no-fund

# The page: build/web/ is a folder any static server serves. Its pictures are the player's
# tree's renders (build/play, rsvg-convert); the program is built by emscripten in a tree of
# its own. `make web` serves it on 127.0.0.1 until Ctrl+C; `make test-web` runs the page in
# chromium as a phone (the native comparisons run build/play's program).
WEB_TREE ?= $(BUILD)/web-tree
WEB_SITE ?= $(BUILD)/web
WEB_PORT ?= 8080
.PHONY: web-build web test-web
web-build:
	@scripts/deps play
	@$(MAKE) --no-print-directory web-deps
	scripts/configure $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_SANITIZE=OFF -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF
	cmake --build $(PLAY_BUILD) -j $(JOBS) --target brimble_assets brimble_icons
	scripts/configure $(WEB_TREE) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF \
	  -DBRIMBLE_WEB_ASSETS=$(abspath $(PLAY_BUILD))/assets -DBRIMBLE_WEB_SITE=$(abspath $(WEB_SITE))
	cmake --build $(WEB_TREE) -j $(JOBS)

web: web-build
	@echo "Brimble in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd $(WEB_SITE) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

test-web: web-build
	cmake --build $(PLAY_BUILD) -j $(JOBS) --target brimble_player
	cmake --build $(WEB_TREE) -j $(JOBS) --target brimble_web_test_programs
	cd tests/web && BRIMBLE_WEB_SITE=$(abspath $(WEB_SITE)) BRIMBLE_NATIVE=$(abspath $(PLAY_BUILD))/brimble \
	  BRIMBLE_WEB_PROGRAMS=$(abspath $(WEB_TREE))/web-test-programs node --test

# Rewrites the C++ sources in the house style of .clang-format.
format:
	@scripts/format-check --fix

# clang-tidy over the test tree's sources, as .clang-tidy says (naming, bug-prone patterns).
tidy: deps configure
	@JOBS=$(JOBS) scripts/tidy $(BUILD)

clean:
	rm -rf $(BUILD)
