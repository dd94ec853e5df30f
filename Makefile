# make run: installs what is missing, builds and starts the window in examples/.
# make test: installs what is missing, builds with sanitizers and the web page, runs every test.
# make web: builds the web page.
# make bench: the benchmarks, in the build type make run uses.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
WEB_BUILD ?= build-web
HERSHEY_FONT ?= /usr/share/hershey-fonts/futural.jhf

.PHONY: all deps build run test bench web clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF -DCPUSIM_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The window starts in examples/, so the first LADEN lists the lesson programs.
run: build
	cd examples && $(abspath $(BUILD))/cpusim $(ARGS)

test: deps web
	CXX=clang++ cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCPUSIM_SANITIZE=ON \
	  -DCPUSIM_FUZZ=ON -DCPUSIM_BENCH=OFF -DCPUSIM_WEB_BUILD=$(abspath $(WEB_BUILD)) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench_*; do $$b; done
	if [ -f $(WEB_BUILD)/site/index.html ]; then \
	  /usr/bin/python3 bench/web_page.py --site $(WEB_BUILD)/site --cpusim build-bench/cpusim; fi

# make web: the page as static files in $(WEB_BUILD)/site (emscripten; the font
# generator is built for this machine, the program for the browser).
web: deps $(WEB_BUILD)/font_table.cpp
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_BUILD)/wasm \
	  -DFONT_TABLE=$(abspath $(WEB_BUILD))/font_table.cpp -DSITE_DIR=$(abspath $(WEB_BUILD))/site >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/wasm -j $(JOBS)

$(WEB_BUILD)/fontgen: tools/fontgen.cpp | deps
	mkdir -p $(WEB_BUILD)
	c++ -std=c++20 -O2 -o $@ $<

$(WEB_BUILD)/font_table.cpp: $(WEB_BUILD)/fontgen $(HERSHEY_FONT)
	$(WEB_BUILD)/fontgen $(HERSHEY_FONT) $@

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(WEB_BUILD)
