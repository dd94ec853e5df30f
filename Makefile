# make run: installs what is missing, builds and starts the window in examples/.
# make test: installs what is missing, builds with sanitizers and runs every test.
# make bench: the benchmarks, in the build type make run uses.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test

.PHONY: all deps build run test bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF -DCPUSIM_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The window starts in examples/, so the first LADEN lists the lesson programs.
run: build
	cd examples && $(abspath $(BUILD))/cpusim $(ARGS)

test: deps
	CXX=clang++ cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCPUSIM_SANITIZE=ON \
	  -DCPUSIM_FUZZ=ON -DCPUSIM_BENCH=OFF >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench
