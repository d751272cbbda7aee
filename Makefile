# make run  - install dependencies, configure, build the game and its tools (nothing else) and start the game
# make test - install dependencies, build with GCC (Release) and run every test, then again built with clang
#             under ASan + UBSan
# make update-expected-play - rewrite the committed lines of the seeded self-play (and the README example) after a change that
#             shifts the game on purpose, and record the touch-played orders replayed as tests again
# make stress - the game killed 1,000 times at random moments while playing; its books must balance
# make soak   - 5,000 orders in one run: memory and CPU time per order of the first and last 100
# make screenshots - regenerate the README's screenshots (docs/) from a seeded self-play drawn offscreen
# make fuzz - every libFuzzer target (clang, ASan + UBSan) for FUZZ_RUNS executions (10 million)
# make bench-cgal - the capped cutter against CGAL's clipping (installs libcgal-dev), in Release; then
#             lapidary-mesh cut end to end against a CGAL program doing the same (bench/tool-vs-cgal.sh)
# make web   - the browser build (emscripten) in WEB_DIR; the static page in WEB_DIR/site
# make serve - serves WEB_DIR/site on WEB_HOST:WEB_PORT for trying it in a browser
# make test-web - the browser build played in headless Chromium, and under Node.js against the native
#             game's lines (part of make test)

BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
CGAL_DIR  ?= build-cgal
FUZZ_DIR  ?= build-fuzz
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 10
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# The native build uses GCC, the sanitizer build clang, so every test runs under both compilers.
NATIVE_CC  ?= gcc
NATIVE_CXX ?= g++
ASAN_CC    ?= clang-14
ASAN_CXX   ?= clang++-14
EXPECTED_PLAY ?= tests/app/data/autoplay-seed3.jsonl
RUN_ARGS  ?=
# What make run builds: the game and its tools, none of the tests or benchmarks.
RUN_TARGETS = lapidary lapidary-mesh lapidary-icon
RUN_SHOTS ?= $(BUILD_DIR)/run-screenshots

WEB_DIR   ?= build-web
WEB_HOST  ?= 127.0.0.1
WEB_PORT  ?= 8080
WEB_ENV    = NODE_PATH=/usr/share/nodejs

STRESS_KILLS ?= 1000
SOAK_ORDERS  ?= 5000

.PHONY: all deps configure configure-asan build build-run run test test-native test-asan update-expected-play stress soak screenshots test-fuzz fuzz fuzz-build bench bench-cgal \
        web serve test-web format architecture-graph clean

all: build

deps:
	./scripts/install-deps.sh

# A build folder configured with another compiler than asked for is configured afresh; one of another
# build type is switched to the one asked for.
define configure_with
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*/$(3)$$' $(1)/CMakeCache.txt; then \
		echo "$(1) was configured with another compiler: configuring it afresh with $(3)"; rm -rf $(1); fi
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_BUILD_TYPE:STRING=$(4)$$' $(1)/CMakeCache.txt; then \
		echo "$(1) was configured for another build type: switching it to $(4)"; \
		cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(4) > /dev/null; fi
	@[ -f $(1)/CMakeCache.txt ] || CC=$(2) CXX=$(3) cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(4) $(5)
endef

# Release: the benchmarks' configuration, so the tests build what the benchmarks measure.
configure: deps
	$(call configure_with,$(BUILD_DIR),$(NATIVE_CC),$(NATIVE_CXX),Release)

configure-asan: deps
	$(call configure_with,$(ASAN_DIR),$(ASAN_CC),$(ASAN_CXX),Debug,-DLAPIDARY_SANITIZE=ON -DLAPIDARY_BUILD_BENCH=OFF)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game and its tools only; the first time it says what it is about to compile.
build-run: configure
	@[ -f $(BUILD_DIR)/app/lapidary ] || echo "First build of the game and its tools: about 200 files, a minute or two with 6 jobs on a 15-core machine, longer with fewer"
	cmake --build $(BUILD_DIR) --target $(RUN_TARGETS) -j $(JOBS)
	@echo "Built $(BUILD_DIR)/app/lapidary, $(BUILD_DIR)/app/lapidary-mesh and $(BUILD_DIR)/app/lapidary-icon"

# With a display: the window at the Start scene. Without one: RUN_ARGS with --headless or --offscreen run
# as given; otherwise one order self-played offscreen, its screenshots in RUN_SHOTS.
run: build-run
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ] || echo " $(RUN_ARGS) " | grep -Eq ' --(headless|offscreen) '; then \
		./$(BUILD_DIR)/app/lapidary $(RUN_ARGS); \
	else \
		echo "No display: self-playing one order offscreen; screenshots go to $(RUN_SHOTS)"; \
		rm -rf $(RUN_SHOTS) $(BUILD_DIR)/run-data; \
		./$(BUILD_DIR)/app/lapidary --offscreen --autoplay --orders 1 --data-dir $(BUILD_DIR)/run-data \
			--screenshot-dir $(RUN_SHOTS) --screenshot-every 600 $(RUN_ARGS) && \
		echo "Screenshots of every screen: $(RUN_SHOTS)" && ls $(RUN_SHOTS); \
	fi

screenshots: build-run
	./scripts/readme-screenshots.sh ./$(BUILD_DIR)/app/lapidary docs

test-native: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: configure-asan
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

$(FUZZ_DIR)/CMakeCache.txt:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAPIDARY_FUZZ=ON \
		-DLAPIDARY_BUILD_TESTS=OFF -DLAPIDARY_BUILD_BENCH=OFF

fuzz-build: deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) --target lapidary_fuzz -j $(JOBS)

# Each target over its seed corpus, then FUZZ_SECONDS of fuzzing.
test-fuzz: fuzz-build
	FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz.sh $(FUZZ_DIR) seconds $(FUZZ_SECONDS)

fuzz: fuzz-build
	FUZZ_JOBS=$(JOBS) ./scripts/run-fuzz.sh $(FUZZ_DIR) runs $(FUZZ_RUNS)

test: test-native test-asan test-fuzz test-web

# The browser build: Bullet and meshoptimizer for the web (built once into a cache outside the clone),
# the icons drawn by the native game, then the game with emscripten into $(WEB_DIR)/site.
web: configure
	./scripts/install-web-deps.sh $(WEB_DIR)/web-prefix.txt
	cmake --build $(BUILD_DIR) --target lapidary-icon -j $(JOBS)
	mkdir -p $(WEB_DIR)/icons
	./$(BUILD_DIR)/app/lapidary-icon 192 $(WEB_DIR)/icons/icon-192.png
	./$(BUILD_DIR)/app/lapidary-icon 512 $(WEB_DIR)/icons/icon-512.png
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
		"-DLAPIDARY_WEB_PREFIX=$$(cat $(WEB_DIR)/web-prefix.txt)" -DLAPIDARY_WEB_ICONS=$(abspath $(WEB_DIR)/icons)
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The page: $(WEB_DIR)/site (make serve shows it on http://$(WEB_HOST):$(WEB_PORT)/)"

serve:
	@[ -f $(WEB_DIR)/site/index.html ] || { echo "No browser build in $(WEB_DIR): run make web first"; exit 1; }
	python3 scripts/serve-web.py $(WEB_DIR)/site $(WEB_HOST) $(WEB_PORT)

test-web: web
	cmake --build $(BUILD_DIR) --target lapidary -j $(JOBS)
	node tests/web/browser-test.js $(WEB_DIR)/site --native $(BUILD_DIR)/app/lapidary --artifacts $(WEB_DIR)/test-artifacts
	node tests/web/autoplay-lines.test.mjs $(WEB_DIR)/app/web/lapidary_node.js $(BUILD_DIR)/app/lapidary
	NODE_PATH=/usr/share/nodejs ./scripts/test-web-platform.sh $(abspath $(WEB_DIR))/platform-test

update-expected-play: build-run web
	cmake -DLAPIDARY=$(BUILD_DIR)/app/lapidary -DDATA_DIR=$(BUILD_DIR)/expected-play-data \
		-DEXPECTED=$(EXPECTED_PLAY) -DUPDATE=ON -P tests/app/ExpectedPlay.cmake
	python3 tests/app/readme_example.py README.md $(BUILD_DIR)/app/lapidary $(BUILD_DIR)/readme-example-data --update
	$(WEB_ENV) node tests/web/record-touch-orders.js $(WEB_DIR)/site tests/app/data/replays

stress: build-run
	cmake --build $(BUILD_DIR) --target progress_check -j $(JOBS)
	./$(BUILD_DIR)/tests/app/progress_check crash ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/stress-data $(STRESS_KILLS)

soak: build-run
	cmake --build $(BUILD_DIR) --target progress_check -j $(JOBS)
	./$(BUILD_DIR)/tests/app/progress_check soak ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/soak-data $(SOAK_ORDERS)

bench: configure
	cmake --build $(BUILD_DIR) --target lapidary_bench_mesh lapidary_bench -j $(JOBS)
	./$(BUILD_DIR)/bench/lapidary_bench_mesh
	./$(BUILD_DIR)/bench/lapidary_bench

bench-cgal: deps
	./scripts/install-bench-deps.sh
	cmake -S . -B $(CGAL_DIR) -DLAPIDARY_BENCH_CGAL=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CGAL_DIR) --target lapidary_bench_cgal lapidary_cgal_cut lapidary-mesh -j $(JOBS)
	./$(CGAL_DIR)/bench/lapidary_bench_cgal
	./bench/tool-vs-cgal.sh $(CGAL_DIR)

format:
	./scripts/format.sh

# The dependency-graph drawing in docs/architecture.md, from the build's target list.
architecture-graph: configure
	python3 scripts/architecture-graph.py . $(BUILD_DIR)/lapidary-targets.txt

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CGAL_DIR) $(FUZZ_DIR) $(WEB_DIR)
