# make run  - install dependencies, configure, build and start the game
# make test - install dependencies, build with GCC and run every test, then again built with clang under
#             ASan + UBSan
# make update-expected-play - rewrite the committed lines of the seeded self-play after a change that
#             shifts the game on purpose
# make stress - the game killed 1,000 times at random moments while playing; its books must balance
# make soak   - 1,000 orders in one run: memory and time per order of the first and last 100
# make screenshots - regenerate the README's screenshots (docs/) from a seeded self-play drawn offscreen
# make fuzz - every libFuzzer target (clang, ASan + UBSan) for FUZZ_RUNS executions (10 million)
# make bench-cgal - the capped cutter against CGAL's clipping (installs libcgal-dev), in Release
# make test-web-lines - the WebAssembly game under Node.js (WEB_NODE_GAME) plays seeds as the native one

BUILD_DIR ?= build
WEB_NODE_GAME ?= build-web/app/web/lapidary_node.js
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
RUN_SHOTS ?= $(BUILD_DIR)/run-screenshots

STRESS_KILLS ?= 1000
SOAK_ORDERS  ?= 1000

.PHONY: all deps configure configure-asan build run test test-native test-asan update-expected-play stress soak screenshots test-fuzz fuzz fuzz-build bench bench-cgal \
        format clean

all: build

deps:
	./scripts/install-deps.sh

# A build folder configured with another compiler than asked for is configured afresh.
define configure_with
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*/$(3)$$' $(1)/CMakeCache.txt; then \
		echo "$(1) was configured with another compiler: configuring it afresh with $(3)"; rm -rf $(1); fi
	@[ -f $(1)/CMakeCache.txt ] || CC=$(2) CXX=$(3) cmake -S . -B $(1) $(4)
endef

configure: deps
	$(call configure_with,$(BUILD_DIR),$(NATIVE_CC),$(NATIVE_CXX),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

configure-asan: deps
	$(call configure_with,$(ASAN_DIR),$(ASAN_CC),$(ASAN_CXX),-DCMAKE_BUILD_TYPE=Debug -DLAPIDARY_SANITIZE=ON -DLAPIDARY_BUILD_BENCH=OFF)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# With a display: the window at the Start scene. Without one: one order self-played offscreen, its
# screenshots in RUN_SHOTS.
run: build
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
		./$(BUILD_DIR)/app/lapidary $(RUN_ARGS); \
	else \
		echo "No display: self-playing one order offscreen; screenshots go to $(RUN_SHOTS)"; \
		rm -rf $(RUN_SHOTS) $(BUILD_DIR)/run-data; \
		./$(BUILD_DIR)/app/lapidary --offscreen --autoplay --orders 1 --data-dir $(BUILD_DIR)/run-data \
			--screenshot-dir $(RUN_SHOTS) --screenshot-every 600 $(RUN_ARGS) && \
		echo "Screenshots of every screen: $(RUN_SHOTS)" && ls $(RUN_SHOTS); \
	fi

screenshots: build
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

test: test-native test-asan test-fuzz

# The committed seed-3 lines and seeds 1-8 (4 orders each) played by both builds: the same text.
.PHONY: test-web-lines
test-web-lines: build
	@[ -f $(WEB_NODE_GAME) ] || { echo "$(WEB_NODE_GAME) is missing: build the game for Node.js first"; exit 1; }
	node tests/web/autoplay-lines.test.mjs $(WEB_NODE_GAME) $(BUILD_DIR)/app/lapidary

update-expected-play: build
	cmake -DLAPIDARY=$(BUILD_DIR)/app/lapidary -DDATA_DIR=$(BUILD_DIR)/expected-play-data \
		-DEXPECTED=$(EXPECTED_PLAY) -DUPDATE=ON -P tests/app/ExpectedPlay.cmake

stress: build
	./$(BUILD_DIR)/tests/app/progress_check crash ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/stress-data $(STRESS_KILLS)

soak: build
	./$(BUILD_DIR)/tests/app/progress_check soak ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/soak-data $(SOAK_ORDERS)

bench: build
	./$(BUILD_DIR)/bench/lapidary_bench_mesh
	./$(BUILD_DIR)/bench/lapidary_bench

bench-cgal: deps
	./scripts/install-bench-deps.sh
	cmake -S . -B $(CGAL_DIR) -DLAPIDARY_BENCH_CGAL=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CGAL_DIR) --target lapidary_bench_cgal -j $(JOBS)
	./$(CGAL_DIR)/bench/lapidary_bench_cgal

format:
	find engine core models management analytics ui game dev_tools content mesh_cutter mesh_slicer app tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CGAL_DIR) $(FUZZ_DIR)
