# The two entry points on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TEST_BUILD ?= build/asan

.PHONY: deps run build test test-build release-check format format-check bench clean

deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target drivefield drivefield-school driving school

# Our school's service on loopback beside the application, which is pointed at it; in a window
# until it is closed when a display is present, else headless for 1000 frames (a first start
# unpacks the built-in package first).
run: build
	if [ -n "$${DISPLAY}$${WAYLAND_DISPLAY}" ]; then bash tools/run-with-school.sh $(BUILD); \
	else bash tools/run-with-school.sh $(BUILD) --headless --frames 1000; fi

# The benchmarks are left to the Release trees (release-check, bench): timing them under the
# sanitizers means nothing, and release-check builds them with both compilers.
test-build: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDF_SANITIZE=ON -DDF_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)

# Layers, every test alone (ctest, the long replays first), then every test program shuffled
# and repeated (but for the long replays: see tools/run-tests-shuffled.sh).
test: test-build
	python3 tools/check-layers.py $(TEST_BUILD)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) bash tools/run-tests-shuffled.sh $(TEST_BUILD)

# Every target in Release with one compiler, warnings as errors (optimised builds warn
# differently): make release-check CC=clang CXX=clang++. RELEASE_FLAGS=-DDF_TESTS=OFF leaves
# the test programs out.
release-check: deps
	cmake -S . -B build/check-$(notdir $(CXX)) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=$(CC) \
	  -DCMAKE_CXX_COMPILER=$(CXX) -DDF_BENCH=ON -DDF_WERROR=ON $(RELEASE_FLAGS)
	cmake --build build/check-$(notdir $(CXX)) -j $(JOBS)

format: deps
	git ls-files '*.h' '*.cpp' '*.c' | xargs clang-format -i

format-check: deps
	git ls-files '*.h' '*.cpp' '*.c' | xargs clang-format --dry-run --Werror

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_BENCH=ON
	cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
