# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMBLE_SANITIZE=ON
PERF_BUILD ?= $(BUILD)/perf
PACKAGE_BUILD ?= $(BUILD)/package
# The ARM64 tree: the test tree's flags, cross-built, UBSan alone (ASan does not run under
# qemu-user), no benchmarks.
ARM64_BUILD ?= $(BUILD)/arm64
ARM64_SYSROOT ?= /var/cache/brimble/sysroot-arm64
ARM64_CMAKE_FLAGS ?= $(CMAKE_FLAGS) -DBRIMBLE_SANITIZERS=undefined -DBRIMBLE_BUILD_BENCH=OFF \
	-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DBRIMBLE_SYSROOT=$(ARM64_SYSROOT)

.PHONY: all deps configure build play test test-arm64 bench package format clean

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

# The whole suite cross-built for aarch64 and run under qemu-user; the build machine's own
# tools (rsvg-convert, javac) still come from scripts/deps.
test-arm64:
	@scripts/deps
	@scripts/deps-arm64 $(ARM64_SYSROOT)
	cmake -S . -B $(ARM64_BUILD) $(ARM64_CMAKE_FLAGS)
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS) --timeout 600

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

clean:
	rm -rf $(BUILD)
