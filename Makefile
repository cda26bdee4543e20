# The two entry points on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build/release
TEST_BUILD ?= build/asan

.PHONY: deps run build test test-build bench clean

deps:
	bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target drivefield driving

run: build
	$(BUILD)/drivefield --headless --frames 250

test-build: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDF_SANITIZE=ON -DDF_BENCH=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build
	bash tools/check-layers.sh
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDF_BENCH=ON
	cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
