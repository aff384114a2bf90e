# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMBLE_SANITIZE=ON
PERF_BUILD ?= $(BUILD)/perf
PACKAGE_BUILD ?= $(BUILD)/package

.PHONY: all deps configure build play test bench package format clean

all: build

deps:
	@scripts/deps

$(BUILD)/CMakeCache.txt:
	@scripts/deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The game window; the mouse is the finger. Leak reports of the desktop's drivers are noise here.
play: build
	ASAN_OPTIONS=detect_leaks=0 $(BUILD)/brimble $(ARGS)

test: build
	@scripts/format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	@if [ -x scripts/tsan-tests ]; then JOBS=$(JOBS) scripts/tsan-tests $(BUILD)/tsan; fi
	@if [ -x scripts/fuzz-smoke ]; then scripts/fuzz-smoke; fi

# Benchmarks build without sanitizers, optimised, in a tree of their own; then the windowed
# comparison with a bare SDL program runs under a virtual X server (bench/window/deps).
bench: deps
	@bench/window/deps
	cmake -S . -B $(PERF_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_BUILD_TESTS=OFF
	cmake --build $(PERF_BUILD) -j $(JOBS) --target bench_all
	@status=0; scripts/run-bench $(PERF_BUILD) || status=1; \
	  scripts/window-bench $(PERF_BUILD) || status=1; exit $$status

# The Debian packages (brimble, brimble-data), from an optimised tree without sanitizers built
# with Debian's hardening flags, then judged by lintian and installed, run and purged for real.
package: deps
	@packaging/deps
	cmake -S . -B $(PACKAGE_BUILD) -C packaging/DebianBuildFlags.cmake -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_SANITIZE=OFF -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF -DBRIMBLE_MANUAL=ON
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/*.deb
	cd $(PACKAGE_BUILD) && cpack
	@packaging/check-package $(PACKAGE_BUILD)

# Rewrites the C++ sources in the house style of .clang-format.
format:
	@scripts/format-check --fix

clean:
	rm -rf $(BUILD)
