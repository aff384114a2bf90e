# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMBLE_SANITIZE=ON -DBRIMBLE_ASSERTS=ON -DBRIMBLE_WERROR=ON
PERF_BUILD ?= $(BUILD)/perf
PACKAGE_BUILD ?= $(BUILD)/package

.PHONY: all deps configure build play test bench package format tidy clean

all: build

deps:
	@scripts/deps

# Configured again when this file changes, so a tree made before picks up new flags.
$(BUILD)/CMakeCache.txt: Makefile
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

# Benchmarks build without sanitizers, optimised, in a tree of their own.
bench: deps
	cmake -S . -B $(PERF_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_BUILD_TESTS=OFF
	cmake --build $(PERF_BUILD) -j $(JOBS) --target bench_all
	@scripts/run-bench $(PERF_BUILD)

# The Debian package, from an optimised tree without sanitizers, then tried out unpacked.
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRIMBLE_SANITIZE=OFF -DBRIMBLE_BUILD_TESTS=OFF -DBRIMBLE_BUILD_BENCH=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack
	@packaging/check-package $(PACKAGE_BUILD)

# Rewrites the C++ sources in the house style of .clang-format.
format:
	@scripts/format-check --fix

# clang-tidy over the test tree's sources, as .clang-tidy says (naming, bug-prone patterns).
tidy: deps configure
	@JOBS=$(JOBS) scripts/tidy $(BUILD)

clean:
	rm -rf $(BUILD)
