# make run  - install dependencies, configure, build and start the game
# make test - install dependencies, build, run every test, then again under ASan + UBSan
# make fuzz - every libFuzzer target (clang, ASan + UBSan) for FUZZ_RUNS executions (10 million)
# make bench-cgal - the capped cutter against CGAL's clipping (installs libcgal-dev), in Release

BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
CGAL_DIR  ?= build-cgal
FUZZ_DIR  ?= build-fuzz
FUZZ_RUNS ?= 10000000
FUZZ_SECONDS ?= 10
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
RUN_ARGS  ?=

.PHONY: all deps configure build run test test-native test-asan test-fuzz fuzz fuzz-build bench bench-cgal format clean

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
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CGAL_DIR) $(FUZZ_DIR)
