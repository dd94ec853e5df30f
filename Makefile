# make run: installs what the window needs, builds and starts the window in ~/cpusim.
# make test: installs what the tests need, builds with sanitizers, the page, the package
#   and the web folder, runs every test.
# make web: builds the web page.
# make install [PREFIX=/usr/local] [DESTDIR=...], make uninstall: the program and its files.
# make deb: the Debian package; make site: the web folder as a zip and as one file.
# make bench: the benchmarks, in the build type make run uses.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
WEB_BUILD ?= build-web
HERSHEY_FONT ?= /usr/share/hershey-fonts/futural.jhf
PREFIX ?= /usr/local
# The files make install wrote (with DESTDIR), which make uninstall removes.
INSTALL_LIST ?= $(BUILD)/installed-files.txt
VERSION := $(shell cat VERSION)

.PHONY: all deps deps-web deps-test deps-bench build run test bench web site deb install \
  uninstall clean

all: build

deps:
	@./scripts/install-deps.sh run
deps-web:
	@./scripts/install-deps.sh web
deps-test:
	@./scripts/install-deps.sh test
deps-bench:
	@./scripts/install-deps.sh bench

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF -DCPUSIM_BENCH=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The window starts in the user's programs folder ~/cpusim, made and given the
# lesson programs on first use.
run: build
	$(abspath $(BUILD))/cpusim --user-folder $(ARGS)

test: deps-test web deb site
	CXX=clang++ cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCPUSIM_SANITIZE=ON \
	  -DCPUSIM_FUZZ=ON -DCPUSIM_BENCH=OFF -DCPUSIM_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  -DCPUSIM_PACKAGE_BUILD=$(abspath $(BUILD)) >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps-bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPUSIM_TESTS=OFF >/dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench_*; do $$b; done
	if [ -f $(WEB_BUILD)/site/index.html ]; then \
	  /usr/bin/python3 bench/web_page.py --site $(WEB_BUILD)/site --cpusim build-bench/cpusim && \
	  /usr/bin/python3 bench/lighthouse.py --site $(WEB_BUILD)/site; fi

# The program, the lesson programs, desktop entry, icons, man page and metainfo
# under PREFIX (DESTDIR in front, for staging); uninstall removes what the
# install wrote, as INSTALL_LIST names it.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(INSTALL_LIST)

uninstall:
	./scripts/uninstall.sh $(INSTALL_LIST)

# The Debian package $(BUILD)/cpusim_VERSION_amd64.deb.
deb: build
	cd $(BUILD) && cpack -G DEB >/dev/null
	@echo "$(BUILD)/cpusim_$(VERSION)_amd64.deb"

# make web: the page as static files in $(WEB_BUILD)/site (the project configured
# with emscripten; the font and icon generators are built for this machine, the
# program for the browser).
web: deps-web $(WEB_BUILD)/font_table.cpp $(WEB_BUILD)/icons/drawn
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/emscripten \
	  -DFONT_TABLE=$(abspath $(WEB_BUILD))/font_table.cpp -DSITE_DIR=$(abspath $(WEB_BUILD))/site \
	  -DICON_DIR=$(abspath $(WEB_BUILD))/icons >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/emscripten -j $(JOBS)

# The page's folder to hand out: $(WEB_BUILD)/cpusim-web-VERSION.zip (with a
# note on serving it) and $(WEB_BUILD)/cpusim.html, one file that starts from disk.
site: web
	/usr/bin/python3 scripts/make_site.py --site $(WEB_BUILD)/site --version $(VERSION) \
	  --out $(WEB_BUILD)

$(WEB_BUILD)/fontgen: tools/fontgen.cpp | deps-web
	mkdir -p $(WEB_BUILD)
	c++ -std=c++20 -O2 -o $@ $<

$(WEB_BUILD)/font_table.cpp: $(WEB_BUILD)/fontgen $(HERSHEY_FONT)
	$(WEB_BUILD)/fontgen $(HERSHEY_FONT) $@

$(WEB_BUILD)/icongen: tools/icongen.cpp | deps-web
	mkdir -p $(WEB_BUILD)
	c++ -std=c++20 -O2 -o $@ $< -lz

# The page's icons (the manifest's sizes, and the maskable form for launchers).
$(WEB_BUILD)/icons/drawn: $(WEB_BUILD)/icongen
	$(WEB_BUILD)/icongen $(WEB_BUILD)/icons 192 512
	$(WEB_BUILD)/icongen --maskable $(WEB_BUILD)/icons 512
	touch $@

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(WEB_BUILD)
