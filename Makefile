# make run  - install dependencies, configure, build and start the game
# make test - install dependencies, build, run every test, then again under ASan + UBSan
# make stress - the game killed 1,000 times at random moments while playing; its books must balance
# make soak   - 1,000 orders in one run: memory and time per order of the first and last 100
# make bench-cgal - the capped cutter against CGAL's clipping (installs libcgal-dev), in Release

BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
CGAL_DIR  ?= build-cgal
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
RUN_ARGS  ?=

STRESS_KILLS ?= 1000
SOAK_ORDERS  ?= 1000

.PHONY: all deps configure build run test test-native test-asan stress soak bench bench-cgal format clean

all: build

deps:
	./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DLAPIDARY_SANITIZE=ON -DLAPIDARY_BUILD_BENCH=OFF

configure: deps $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/lapidary $(RUN_ARGS)

test-native: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test: test-native test-asan

stress: build
	./$(BUILD_DIR)/tests/app/progress_check crash ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/stress-data $(STRESS_KILLS)

soak: build
	./$(BUILD_DIR)/tests/app/progress_check soak ./$(BUILD_DIR)/app/lapidary $(BUILD_DIR)/soak-data $(SOAK_ORDERS)

bench: build
	./$(BUILD_DIR)/bench/lapidary_bench

bench-cgal: deps
	./scripts/install-bench-deps.sh
	cmake -S . -B $(CGAL_DIR) -DLAPIDARY_BENCH_CGAL=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(CGAL_DIR) --target lapidary_bench_cgal -j $(JOBS)
	./$(CGAL_DIR)/bench/lapidary_bench_cgal

format:
	find engine core models management analytics ui game dev_tools content mesh_cutter mesh_slicer app tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CGAL_DIR)
